// Which note a note object is; the value is the index of its button in the notes panel.
#pragma once

namespace hw {

enum class NotesObj { Drawing, note1, note2, note3, note4, note5, note6 };

}  // namespace hw

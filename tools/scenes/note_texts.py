"""The texts of the notes, the drawing and the album's back page, with the titles of their
buttons in the notes panel. Scene scripts import them from here so that a note reads the same
in the reading overlay and in the notes panel.
"""

# By NotesObj, in order: index k is the note's button in the notes panel.
NOTES = [
    ("Drawing", "Mira's drawing",
     "Crayon on brown paper: the walnut tree, with a round black face scribbled on the far side of its trunk. "
     "Five stick figures hold hands at its roots; the tallest wears a white sheet. Along the top, in wobbly "
     "capitals: WHEN THE LANTERN IS LIT, DON'T LOOK AT ITS FACE. RUN HOME. Beneath, smaller: 'Thank you for "
     "bringing my horse back. The cellar man is slow. Go round him.'"),
    ("note1", "Ilse's letter",
     "To whoever has come home: if you are reading this, the door has closed behind you, and it will not open "
     "for asking. Don't be frightened of the house. It is only holding on, the way I held on. Read what we left "
     "for you. Put the little rooms back in Mira's dollhouse, and Vesna's red threads on the stairs will let you "
     "up. We are all still here, in our way. \u2014 I."),
    ("note2", "Aurel's note",
     "Mother says the walnut keeps whatever is given to it. I told her a tree keeps nothing but leaves and "
     "birds. Mira swings there every evening and sings to it, and tonight I heard it answer: one low note, like "
     "a clock running down. I have stopped every clock in the house at ten past three, so that I will know the "
     "hour if it comes. \u2014 A."),
    ("note3", "Mira's letter to Toby",
     "Dear Toby, you are too little to read, so I will read this to you when you are big. When I roll the ball "
     "to you, you laugh so loud the whole house laughs too. Nana says never go round the back of the walnut when "
     "your lantern is lit. I did, once. There is a face there, and it opened its eyes. Don't tell Mum. Love, "
     "Mira, aged nine."),
    ("note4", "Aurel's diary",
     "Mother wanted her sewing room behind my shelves: close to the clocks, far from the garden. The brass seal "
     "on the wall opens only for her two discs, the sun and the moon, and always the sun first. Ilse hid the sun "
     "behind our wedding portrait. Mira took the moon to bed like a toy and keeps it in her wardrobe. I pretend "
     "I don't know."),
    ("note5", "Vesna's binding",
     "For Ilse, if it must ever be done. A doll sewn in the child's likeness. The silver needle from my sewing "
     "box. A photograph of the family whole. Carry the three together and the tree will knock to be let in. Pin "
     "the doll to its heart with the needle and lay the photograph beneath. It will give back what it took, but "
     "it never gives without taking. \u2014 V."),
    ("note6", "Ilse's last note",
     "Toby is asleep. I have the three things, and the tree knocked twice tonight. If it wants a trade, it can "
     "have me, never him. Mira, if you can hear me, leave your lantern for your brother. Toby, when you find her "
     "light, carry it up to the attic, where I was sewing her birthday dress. I will be under the cloth. Don't be "
     "afraid when I blow it out. \u2014 Mum"),
]

ALBUM_BACK = ("I keep the key to my son's room where my little bird used to sleep. Only the keeper of the keys "
              "can let it out. \u2014 V.")

# Shown on the notes panel's page before a note is chosen.
PANEL_HINT = "Found notes are kept here. Choose one to read it again."

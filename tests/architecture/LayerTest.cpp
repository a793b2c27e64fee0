// The layers of the tree: core -> engine/<facility> -> game -> app. A file includes only its
// own library's headers and those of the libraries its CMake library declares; no file
// includes a layer above its own or another facility's internal/ headers; third-party
// headers stay inside the facility that wraps them. The libraries and their declarations
// come from layers.txt, which CMake writes at configure time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Library {
  std::string name;
  std::set<std::string> deps;
  std::vector<std::string> sources;
};

// A tree to check: each file's project includes ("core/World.h") and system includes
// ("SDL.h"), by path relative to the top of the source tree.
struct Tree {
  std::vector<Library> libraries;
  std::map<std::string, std::vector<std::string>> includes;
  std::map<std::string, std::vector<std::string>> systemIncludes;
};

// 0 core, 1 engine, 2 game, 3 app; -1 for anything else.
int layerOf(const std::string& path) {
  static const char* layers[] = {"core/", "engine/", "game/", "app/"};
  for (int i = 0; i < 4; ++i)
    if (path.rfind(layers[i], 0) == 0) return i;
  return -1;
}

// "engine/physics" for "engine/physics/internal/Shapes.cpp"; the layer folder otherwise.
std::string facilityOf(const std::string& path) {
  size_t first = path.find('/');
  if (path.rfind("engine/", 0) != 0 && path.rfind("game/", 0) != 0) return path.substr(0, first);
  size_t second = path.find('/', first + 1);
  return path.substr(0, second);
}

std::string dirOf(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string stemOf(const std::string& path) { return (fs::path(path).parent_path() / fs::path(path).stem()).string(); }

class Checker {
 public:
  explicit Checker(const Tree& tree) : tree_(tree) {
    for (const Library& lib : tree.libraries)
      for (const std::string& s : lib.sources) {
        owner_[s] = &lib;
        stemOwner_.emplace(stemOf(s), &lib);
        dirOwner_.emplace(dirOf(s), &lib);  // the first library listed with a file there
      }
  }

  // The library a file belongs to: the one that compiles it, or its .cpp, or the first one
  // that compiles a file in its folder.
  const Library* libraryOf(const std::string& path) const {
    if (auto it = owner_.find(path); it != owner_.end()) return it->second;
    if (auto it = stemOwner_.find(stemOf(path)); it != stemOwner_.end()) return it->second;
    if (auto it = dirOwner_.find(dirOf(path)); it != dirOwner_.end()) return it->second;
    return nullptr;
  }

  // Every include that breaks a rule, one line each.
  std::vector<std::string> layerViolations() const {
    std::vector<std::string> out;
    for (const auto& [file, includes] : tree_.includes) {
      const Library* from = libraryOf(file);
      if (!from) {
        out.push_back(file + " belongs to no library");
        continue;
      }
      for (const std::string& inc : includes) {
        if (layerOf(inc) < 0) continue;  // tests/ and other helpers are not layers
        if (layerOf(inc) > layerOf(file)) out.push_back(file + " includes " + inc + ", a layer above its own");
        if (inc.find("/internal/") != std::string::npos && facilityOf(inc) != facilityOf(file))
          out.push_back(file + " includes " + inc + ", another facility's internal header");
        const Library* to = libraryOf(inc);
        if (!to)
          out.push_back(file + " includes " + inc + ", which belongs to no library");
        else if (to != from && !from->deps.count(to->name))
          out.push_back(file + " includes " + inc + " of " + to->name + ", which " + from->name + " does not declare");
      }
    }
    return out;
  }

  // Declared libraries that no file of the library includes: the link graph would claim more
  // than the includes use.
  std::vector<std::string> unusedDeclarations() const {
    std::map<std::string, std::set<std::string>> used;
    for (const auto& [file, includes] : tree_.includes)
      if (const Library* from = libraryOf(file))
        for (const std::string& inc : includes)
          if (const Library* to = libraryOf(inc)) used[from->name].insert(to->name);
    std::vector<std::string> out;
    for (const Library& lib : tree_.libraries)
      for (const std::string& dep : lib.deps)
        if (!used[lib.name].count(dep))
          out.push_back(lib.name + " declares " + dep + " but includes none of its headers");
    return out;
  }

  // Third-party headers outside the facilities that wrap them, and the full JSON library in
  // a header (it doubles the build time of every file that includes it).
  std::vector<std::string> thirdPartyViolations() const {
    struct Wrapped {
      std::regex header;
      std::set<std::string> facilities;
    };
    static const std::vector<Wrapped> wrapped = {
        {std::regex("^SDL"), {"engine/platform"}},
        {std::regex("^(btBullet|Bullet|LinearMath/)"), {"engine/physics"}},
        {std::regex("^(AL/|al\\.h|alc\\.h)"), {"engine/audio"}},
        {std::regex("^(epoxy/|GL|GLES)"), {"engine/render", "engine/platform"}},
        {std::regex("^(Detour|Recast)"), {"engine/navigation"}},
        {std::regex("^stb_"), {"engine/render", "engine/audio"}},
        {std::regex("^tiny_gltf"), {"engine/render"}},
    };
    std::vector<std::string> out;
    for (const auto& [file, includes] : tree_.systemIncludes)
      for (const std::string& inc : includes) {
        for (const Wrapped& w : wrapped) {
          if (!std::regex_search(inc, w.header)) continue;
          if (!w.facilities.count(facilityOf(file)))
            out.push_back(file + " includes <" + inc + ">, which only its facility may see");
          // A facility's public headers are read by other folders, so they show none of it.
          else if (fs::path(file).extension() == ".h" && file.find("/internal/") == std::string::npos)
            out.push_back(file + " includes <" + inc + "> in a public header (keep it in internal/ or a .cpp)");
        }
        // The readers' own headers are included only by the files that parse.
        static const std::set<std::string> readers = {"core/SceneLoader.h", "engine/animation/AssetJson.h"};
        if (inc == "nlohmann/json.hpp" && fs::path(file).extension() == ".h" && !readers.count(file))
          out.push_back(file + " includes <nlohmann/json.hpp> in a header (use json_fwd.hpp)");
      }
    return out;
  }

 private:
  const Tree& tree_;
  std::map<std::string, const Library*> owner_;
  std::map<std::string, const Library*> stemOwner_;
  std::map<std::string, const Library*> dirOwner_;
};

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::vector<Library> readLibraries(const std::string& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << "cannot read " << file;
  std::vector<Library> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find('|'), b = line.find('|', a + 1);
    Library lib;
    lib.name = words(line.substr(0, a)).at(0);
    for (auto& d : words(line.substr(a + 1, b - a - 1))) lib.deps.insert(d);
    lib.sources = words(line.substr(b + 1));
    out.push_back(std::move(lib));
  }
  return out;
}

Tree readSourceTree() {
  Tree tree;
  tree.libraries = readLibraries(HW_LAYERS_FILE);
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex angled(R"re(^\s*#\s*include\s*<([^>]+)>)re");
  const fs::path top = HW_SOURCE_DIR;
  for (const char* layer : {"core", "engine", "game", "app"})
    for (const auto& entry : fs::recursive_directory_iterator(top / layer)) {
      std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::string rel = fs::relative(entry.path(), top).string();
      std::ifstream in(entry.path());
      auto& quotedOut = tree.includes[rel];
      auto& angledOut = tree.systemIncludes[rel];
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, quoted)) quotedOut.push_back(m[1]);
        if (std::regex_search(line, m, angled)) angledOut.push_back(m[1]);
      }
    }
  return tree;
}

std::string listed(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "  " + l + "\n";
  return s;
}

TEST(Layers, EveryIncludeIsOwnOrDeclaredAndPointsDown) {
  Tree tree = readSourceTree();
  ASSERT_FALSE(tree.libraries.empty());
  auto violations = Checker(tree).layerViolations();
  EXPECT_TRUE(violations.empty()) << listed(violations);
}

TEST(Layers, EveryDeclaredLibraryIsIncluded) {
  Tree tree = readSourceTree();
  auto unused = Checker(tree).unusedDeclarations();
  EXPECT_TRUE(unused.empty()) << listed(unused);
}

TEST(Layers, ThirdPartyHeadersStayInTheirFacility) {
  Tree tree = readSourceTree();
  auto violations = Checker(tree).thirdPartyViolations();
  EXPECT_TRUE(violations.empty()) << listed(violations);
}

// The checker itself, on small trees: each case is one include that must be refused.
TEST(Layers, CheckerRefusesEachKindOfFault) {
  const std::vector<Library> libs = {
      {"hw_core", {}, {"core/World.cpp"}},
      {"hw_render", {"hw_core"}, {"engine/render/Mesh.cpp", "engine/render/internal/Gl.cpp"}},
      {"hw_physics", {"hw_core", "hw_render"}, {"engine/physics/Collider.cpp", "engine/physics/internal/Shapes.cpp"}},
      {"hw_game", {"hw_core", "hw_physics"}, {"game/player/Walk.cpp"}},
  };
  struct Case {
    const char* file;
    const char* include;
    const char* expect;  // a part of the message
  };
  const Case cases[] = {
      {"core/World.cpp", "engine/render/Mesh.h", "a layer above its own"},
      {"engine/render/Mesh.cpp", "game/player/Walk.h", "a layer above its own"},
      {"engine/physics/Collider.cpp", "engine/render/internal/Gl.h", "another facility's internal header"},
      {"game/player/Walk.cpp", "engine/render/Mesh.h", "which hw_game does not declare"},
      {"engine/render/Mesh.cpp", "engine/physics/Collider.h", "which hw_render does not declare"},
      {"game/player/Walk.cpp", "engine/audio/Clip.h", "which belongs to no library"},
  };
  for (const Case& c : cases) {
    Tree tree;
    tree.libraries = libs;
    tree.includes[c.file] = {c.include};
    auto v = Checker(tree).layerViolations();
    ASSERT_EQ(v.size(), c.expect == std::string("a layer above its own") ? 2u : 1u)
        << c.file << " -> " << c.include << "\n"
        << listed(v);
    EXPECT_NE(v[0].find(c.expect), std::string::npos) << v[0];
  }

  // Allowed: own library, a declared one, a facility's own internal header.
  Tree fine;
  fine.libraries = libs;
  fine.includes["engine/physics/Collider.cpp"] = {"engine/physics/internal/Shapes.h", "engine/render/Mesh.h",
                                                  "core/World.h"};
  fine.includes["game/player/Walk.cpp"] = {"engine/physics/Collider.h", "core/World.h"};
  EXPECT_TRUE(Checker(fine).layerViolations().empty()) << listed(Checker(fine).layerViolations());

  // Declared but never included, and a wrapped library's header elsewhere.
  Tree loose;
  loose.libraries = libs;
  loose.includes["game/player/Walk.cpp"] = {"core/World.h"};
  loose.systemIncludes["game/player/Walk.cpp"] = {"btBulletDynamicsCommon.h"};
  loose.systemIncludes["engine/render/Mesh.h"] = {"nlohmann/json.hpp", "tiny_gltf.h"};
  loose.systemIncludes["engine/physics/Collider.cpp"] = {"tiny_gltf.h"};
  loose.systemIncludes["engine/render/internal/Gl.cpp"] = {"tiny_gltf.h", "epoxy/gl.h"};  // allowed
  auto unused = Checker(loose).unusedDeclarations();
  EXPECT_NE(listed(unused).find("hw_game declares hw_physics"), std::string::npos) << listed(unused);
  auto third = Checker(loose).thirdPartyViolations();
  ASSERT_EQ(third.size(), 4u) << listed(third);
  EXPECT_NE(listed(third).find("Mesh.h includes <tiny_gltf.h> in a public header"), std::string::npos) << listed(third);
  EXPECT_NE(listed(third).find("Collider.cpp includes <tiny_gltf.h>, which only"), std::string::npos) << listed(third);
}

}  // namespace

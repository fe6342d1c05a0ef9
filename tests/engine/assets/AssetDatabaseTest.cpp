// The asset database: files read once and shared for the run, procedural meshes, and bad files
// refused with an error that names the file and the field.
#include "engine/assets/AssetDatabase.h"

#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace assetstest {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Loading one name twice must give the same pointer, because holders of a material share it. The
// texture the file names goes through the same store, so it equals what a direct LoadTexture of
// that name returns.
TEST_F(AssetsFixture, AMaterialIsLoadedOnceAndReTexturingItShowsEverywhere) {
  CopyGameAsset("textures/road.png");
  CopyGameAsset("textures/grass.png");
  Write("materials/road.json",
        R"({"shader": "Standard", "color": [0.5, 0.5, 0.5], "mainTexture": "textures/road",
    "mainTextureScale": [4, 1], "textures": {"_ReflectionTex": null}, "floats": {"_Glossiness": 0.2}})");
  auto first = assets().LoadMaterial("materials/road");
  auto second = assets().LoadMaterial("materials/road");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The file gives three colour numbers, so the fourth, alpha, is filled in as 1.
  EXPECT_EQ(first->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  ASSERT_NE(first->mainTexture, nullptr);
  EXPECT_GT(first->mainTexture->width(), 0);
  EXPECT_EQ(first->mainTexture, assets().LoadTexture("textures/road"));
  // A texture slot set to null in the file still counts as a property of the material.
  EXPECT_TRUE(first->HasProperty("_ReflectionTex"));
  EXPECT_FLOAT_EQ(first->GetFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(assets().NameOf(first.get()), "materials/road");

  // The change is made through one holder. The next load hands back that same object instead of
  // reading road.json again, whose text still names the road texture.
  first->mainTexture = assets().LoadTexture("textures/grass");
  EXPECT_EQ(assets().LoadMaterial("materials/road")->mainTexture, assets().LoadTexture("textures/grass"));
}

TEST_F(AssetsFixture, EveryBuiltInKindLoadsByName) {
  Write("texts/Credits.txt", "Thanks");
  // Neither this text nor the four bytes of horn.wav is a usable font or sound, so the non-null
  // results below do not hinge on contents that can be decoded.
  Write("fonts/DejaVuSans.ttf", "not really a font");
  Write("sounds/cues/horn.wav", "RIFF");
  Write("templates/Station.json", R"({"name": "Station"})");
  EXPECT_EQ(assets().Load<engine::TextAsset>("texts/Credits")->text, "Thanks");
  EXPECT_NE(assets().Load<engine::Font>("fonts/DejaVuSans"), nullptr);
  auto horn = assets().Load<engine::AudioClip>("sounds/cues/horn");
  ASSERT_NE(horn, nullptr);
  // A clip's name is the path it was asked for, without the extension, while a template's file
  // keeps its .json.
  EXPECT_EQ(horn->name, "sounds/cues/horn");
  auto station = assets().LoadTemplate("templates/Station");
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->file, "templates/Station.json");
  for (const char* shape : {"box", "cube", "sphere", "cylinder", "capsule", "plane", "quad"}) {
    SCOPED_TRACE(shape);
    auto mesh = assets().LoadMesh(std::string("primitive:") + shape);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->vertices.empty());
    EXPECT_TRUE(mesh->Validate());
  }
  // Procedural meshes are shared by name too: the same pointer comes back, not an equal copy.
  EXPECT_EQ(assets().LoadMesh("primitive:box"), assets().LoadMesh("primitive:box"));
}

TEST_F(AssetsFixture, BadOrMissingAssetsLoadNothingWithAnErrorNamingThem) {
  struct Case {
    const char* material;  // contents of materials/bad.json
    const char* message;
  };
  // The last two contents fail in different ways, one being valid JSON of the wrong kind and the
  // other cut off before its value, yet both give the same message.
  const Case cases[] = {
      {R"({"shadr": "Unlit"})", "unknown field 'shadr'"},
      {R"({"color": [1, 0]})", "bad value for 'color'"},
      {R"({"mainTexture": "textures/missing"})", "bad value for 'mainTexture'"},
      {R"([1, 2])", "not a JSON object"},
      {R"({"color": )", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    engine::AssetDatabase& db = assets();
    db.SetRoot(root);  // forget what earlier cases loaded
    Write("materials/bad.json", c.material);
    // A new capture for each case keeps the messages of an earlier one from satisfying the checks
    // below.
    LogCapture log;
    EXPECT_EQ(db.LoadMaterial("materials/bad"), nullptr);
    EXPECT_TRUE(log.Contains(c.message));
    EXPECT_TRUE(log.Contains("materials/bad"));
  }
  LogCapture log;
  EXPECT_EQ(assets().LoadTexture("textures/none"), nullptr);
  EXPECT_EQ(assets().LoadMesh("primitive:teapot"), nullptr);
  // A name that climbs with .. or starts at the filesystem root is refused, not looked up.
  EXPECT_EQ(assets().LoadTemplate("../outside"), nullptr);
  EXPECT_EQ(assets().LoadTemplate("/etc/passwd"), nullptr);
  EXPECT_TRUE(log.Contains("leaves the assets folder"));
  EXPECT_EQ(assets().TryLoad<engine::Texture>("textures/none"), nullptr);
}

TEST_F(AssetsFixture, AShaderNameThatIsNotBuiltInLoadsWithOneWarningNamingTheFile) {
  Write("materials/typo.json", R"({"shader": "Standrad", "color": [1, 0, 0, 1]})");
  Write("materials/fine.json", R"({"shader": "Particles/Additive"})");
  LogCapture log;
  auto typo = assets().LoadMaterial("materials/typo");
  ASSERT_NE(typo, nullptr);
  // The misspelt name is kept as written, since an unknown shader does not stop the material from
  // loading.
  EXPECT_EQ(typo->shader, "Standrad");
  EXPECT_NE(assets().LoadMaterial("materials/fine"), nullptr);
  // The count covers both loads, so it also shows that the built-in shader of the second material
  // raises no warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("material 'materials/typo': shader 'Standrad' is not built in"));
}

}  // namespace
}  // namespace assetstest

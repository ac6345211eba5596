// The start-up checks: each refusal from a fixture with just that fault, and
// the limits that are still accepted.

#include "model/model_checks.h"

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/model/model_fixture.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

// simpleModel's fixture: a 16 × 8 skin, 4 vertices, 4 triangles, no trailer.
MdlDescription wellFormed() {
    MdlDescription d = simpleModel(16, 8);
    d.trailer.clear();
    return d;
}

constexpr int FullSize = 84 + 4 + 16 * 8 + 12 * 4 + 16 * 4 + 28 + 4 * 4;

// Gives the refusal, or "" for an accepted model.
// The words the desktop's programs give for where the skins can still be
// worked on; the model adds whatever words its program gives.
constexpr char DesktopWords[] = " (tervok-skin can export and import its skins)";

std::string refusalOf(const std::vector<std::uint8_t>& bytes, std::uint8_t beyond = 0) {
    auto model = testing::modelFromBytes(bytes, "fish.mdl", beyond);
    model->image.skinsElsewhere = DesktopWords;
    char message[256];
    const char* refused = checkModel(*model, message, sizeof message);
    return refused ? std::string(refused) : std::string();
}

std::string tooShort(std::int64_t size, std::int64_t needed) {
    return "Cannot open fish.mdl: " + std::to_string(size) + " bytes, shorter than the " +
           std::to_string(needed) + " its header describes\n";
}

struct RefusalCase {
    const char* what;
    std::function<void(MdlDescription&)> fault;
    std::string message;
    int cutBytes = 0; // dropped from the end of the file
};

// All that follows the skins in the fixture: vertices, triangles, the frame.
constexpr int AfterSkins = 12 * 4 + 16 * 4 + 28 + 4 * 4;

const RefusalCase RefusalCases[] = {
    {"no skins", [](MdlDescription& d) { d.numSkins = 0; },
     "Cannot open fish.mdl: 0 skins, it needs at least 1\n"},
    {"a negative skin count", [](MdlDescription& d) { d.numSkins = -3; },
     "Cannot open fish.mdl: -3 skins, it needs at least 1\n"},
    {"a negative skin width", [](MdlDescription& d) { d.skinWidth = -1; },
     "Cannot open fish.mdl: skin width -1, outside 0 to 320\n"},
    {"a skin wider than the screen", [](MdlDescription& d) { d.skinWidth = 321; },
     "Cannot open fish.mdl: skin width 321, outside 0 to 320 (tervok-skin can export and import "
     "its skins)\n"},
    {"a negative skin height", [](MdlDescription& d) { d.skinHeight = -2; },
     "Cannot open fish.mdl: skin height -2, below 0\n"},
    {"no vertices", [](MdlDescription& d) { d.numVerts = 0; },
     "Cannot open fish.mdl: 0 vertices, it needs at least 1\n"},
    {"more vertices than the view holds", [](MdlDescription& d) { d.numVerts = 400; },
     "Cannot open fish.mdl: 400 vertices, more than the 399 it can show (tervok-skin can export "
     "and import its skins)\n"},
    {"no triangles", [](MdlDescription& d) { d.numTris = 0; },
     "Cannot open fish.mdl: 0 triangles, it needs at least 1\n"},
    {"more triangles than the list holds", [](MdlDescription& d) { d.numTris = 601; },
     "Cannot open fish.mdl: 601 triangles, more than the 600 it can show (tervok-skin can export "
     "and import its skins)\n"},
    {"a first skin that is a group", [](MdlDescription& d) { d.skinGroups = {1}; },
     "Cannot open fish.mdl: skin 1 of 1 is a group of skins\n"},
    {"a later skin that is a group",
     [](MdlDescription& d) {
         d.skinGroups = {0, 0, 2};
         d.skins = {d.skins[0], d.skins[0], d.skins[0]};
     },
     "Cannot open fish.mdl: skin 3 of 3 is a group of skins\n"},
    {"a first frame that is a group", [](MdlDescription& d) { d.frameType = 1; },
     "Cannot open fish.mdl: its first frame is a group of frames (tervok-skin can export and "
     "import its skins)\n"},
    {"a vertex number past the last vertex",
     [](MdlDescription& d) { d.triangles[2].vertex[1] = 4; },
     "Cannot open fish.mdl: triangle 3 of 4 uses vertex 4, outside 0 to 3\n"},
    {"a negative vertex number", [](MdlDescription& d) { d.triangles[0].vertex[2] = -1; },
     "Cannot open fish.mdl: triangle 1 of 4 uses vertex -1, outside 0 to 3\n"},
    {"a file one byte short", [](MdlDescription&) {}, tooShort(FullSize - 1, FullSize), 1},
    {"a file cut inside its header", [](MdlDescription&) {},
     "Cannot open fish.mdl: 83 bytes, shorter than the 84-byte header\n", FullSize - 83},
    // Shorter than the identifier: no model file, as one with another.
    {"a file of three bytes", [](MdlDescription&) {},
     "Cannot open fish.mdl: not a model file: it is only \"IDP\", not \"IDPO\"\n", FullSize - 3},
    {"a file of two bytes", [](MdlDescription&) {},
     "Cannot open fish.mdl: not a model file: it is only \"ID\", not \"IDPO\"\n", FullSize - 2},
    {"a file of one byte", [](MdlDescription&) {},
     "Cannot open fish.mdl: not a model file: it is only \"I\", not \"IDPO\"\n", FullSize - 1},
    {"a file of four bytes, the identifier", [](MdlDescription&) {},
     "Cannot open fish.mdl: 4 bytes, shorter than the 84-byte header\n", FullSize - 4},
    // Cut short where a later record's type word would be read from other
    // bytes: short, whatever those bytes say.
    {"more skins in the header than in the file",
     [](MdlDescription& d) {
         d.numSkins = 3;
         d.skinVertices[0] = {1, 5, 5};
     },
     tooShort(FullSize, 84 + 3 * (4 + 16 * 8) + AfterSkins)},
    {"a frame group cut short", [](MdlDescription& d) { d.frameType = 1; },
     tooShort(FullSize - 1, FullSize), 1},
    {"an empty file", [](MdlDescription&) {},
     "Cannot open fish.mdl: not a model file: it is empty\n", FullSize},
    {"more skins than the file holds", [](MdlDescription& d) { d.numSkins = 1000; },
     tooShort(FullSize, 84 + 1000 * (4 + 16 * 8) + AfterSkins)},
    {"a skin so tall that 32 bits overflow",
     [](MdlDescription& d) {
         d.skinWidth = 320;
         d.skinHeight = 2147483647;
     },
     tooShort(FullSize, 84 + 4 + 320 * std::int64_t(2147483647) + AfterSkins)},
    // The sum stops at the 64-bit limit, no number to act on: the counts are.
    {"counts past 64 bits",
     [](MdlDescription& d) {
         d.numSkins = 2147483647;
         d.skinHeight = 2147483647;
     },
     "Cannot open fish.mdl: " + std::to_string(FullSize) +
         " bytes, far shorter than its header describes (2147483647 skins of 16x2147483647)\n"},
    // No model at all, whatever its counts would say.
    {"another identifier", [](MdlDescription& d) { d.id = 0x474E5089; d.numTris = 0; },
     "Cannot open fish.mdl: not a model file: it starts with \"\\x89PNG\", not \"IDPO\"\n"},
    {"a text", [](MdlDescription& d) { d.id = 0x65742023; d.numSkins = 1635021678; },
     "Cannot open fish.mdl: not a model file: it starts with \"# te\", not \"IDPO\"\n"},
};

// Another identifier alone refuses nothing: the program reads what it can show.
TEST(CheckModel, AcceptsAnotherIdentifierWhereAllElseIsSound) {
    MdlDescription d = wellFormed();
    d.id = 0x32504449; // "IDP2"
    EXPECT_EQ(refusalOf(buildMdl(d)), "");
}

TEST(CheckModel, RefusesEachFaultWithItsReason) {
    ASSERT_EQ(refusalOf(buildMdl(wellFormed())), "");
    for (const RefusalCase& c : RefusalCases) {
        MdlDescription d = wellFormed();
        c.fault(d);
        std::vector<std::uint8_t> bytes = buildMdl(d);
        bytes.resize(bytes.size() - c.cutBytes);
        EXPECT_EQ(refusalOf(bytes), c.message) << c.what;
    }
}

// Another program (the page) names its own tools where the skins can still
// be worked on, and a model given no words names none; the other refusals
// are unchanged.
TEST(CheckModel, NamesTheToolsTheProgramGivesForTheViewsOwnLimits) {
    const std::string toolSkin = DesktopWords;
    for (const char* elsewhere :
         {" (the page's tools can still export and import its skins)", static_cast<const char*>(nullptr)}) {
        int hinted = 0;
        for (const RefusalCase& c : RefusalCases) {
            MdlDescription d = wellFormed();
            c.fault(d);
            std::vector<std::uint8_t> bytes = buildMdl(d);
            bytes.resize(bytes.size() - c.cutBytes);
            auto model = testing::modelFromBytes(bytes, "fish.mdl");
            model->image.skinsElsewhere = elsewhere;
            char message[256];
            const char* refused = checkModel(*model, message, sizeof message);
            std::string expected = c.message;
            if (const std::size_t at = expected.find(toolSkin); at != std::string::npos) {
                expected.replace(at, toolSkin.size(), elsewhere != nullptr ? elsewhere : "");
                ++hinted;
            }
            EXPECT_EQ(refused ? std::string(refused) : std::string(), expected) << c.what;
        }
        EXPECT_EQ(hinted, 4); // skin width, vertices, triangles, a first frame group
    }
}

TEST(CheckModel, NeverReadsPastTheEndOfTheFile) {
    const std::vector<std::uint8_t> whole = buildMdl(wellFormed());
    ASSERT_EQ(whole.size(), std::size_t(FullSize));
    // Bytes past the end that would read as a group word, a frame group or a
    // bad vertex number if a check looked at them; with the header whole,
    // only the layout may be blamed.
    for (std::uint8_t beyond : {std::uint8_t(0x01), std::uint8_t(0xFF)}) {
        for (int cut = 84; cut < FullSize; ++cut) {
            std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + cut);
            EXPECT_EQ(refusalOf(bytes, beyond), tooShort(cut, FullSize))
                << "cut at " << cut << ", beyond " << int(beyond);
        }
    }
}

// A model at the given limits, every triangle on valid vertices.
MdlDescription sized(int width, int height, int verts, int tris) {
    MdlDescription d = wellFormed();
    d.skinWidth = width;
    d.skinHeight = height;
    d.skins = {std::vector<std::uint8_t>(std::size_t(width) * height, 7)};
    d.skinVertices.assign(verts, {0, 0, 0});
    d.frameVertices.assign(verts, {{1, 2, 3, 0}});
    d.triangles.clear();
    for (int i = 0; i < tris; ++i) {
        d.triangles.push_back({i % 2, {i % verts, (i + 1) % verts, verts - 1}});
    }
    return d;
}

TEST(CheckModel, AcceptsModelsAtTheLimits) {
    struct Limit {
        const char* what;
        int width, height, verts, tris;
    } limits[] = {
        {"the widest skin", 320, 4, 3, 1},
        {"a skin taller than the screen", 64, 256, 3, 1},
        {"a skin of no pixels", 0, 0, 3, 1},
        {"one vertex", 8, 8, 1, 1},
        {"the most vertices and triangles", 8, 8, 399, 600},
    };
    for (const Limit& l : limits) {
        EXPECT_EQ(refusalOf(buildMdl(sized(l.width, l.height, l.verts, l.tris))), "") << l.what;
    }
}

std::string largeRefusalOf(const std::vector<std::uint8_t>& bytes) {
    auto model = testing::modelFromBytes(bytes, "fish.mdl", 0x01);
    model->image.limits = LargeLimits;
    model->image.skinsElsewhere = DesktopWords;
    char message[256];
    const char* refused = checkModel(*model, message, sizeof message);
    return refused ? std::string(refused) : std::string();
}

MdlDescription frameGroupFirst(int pictures) {
    MdlDescription d = wellFormed();
    d.frameType = 1;
    d.groupPictures = pictures;
    return d;
}

const char ToolSkin[] = " (tervok-skin can export and import its skins)\n";

// Under --large the limits it lifts are lifted as far as they go and no
// further; everything else is refused as without it. Bytes past the file
// read as 0x01, a group word, should a check look at them.
TEST(CheckModel, UnderLargeRefusesPastItsOwnLimits) {
    struct Case {
        const char* what;
        MdlDescription model;
        std::string refusal;
    } cases[] = {
        {"the widest skin", sized(512, 4, 3, 1), ""},
        {"a skin one pixel wider", sized(513, 4, 3, 1),
         std::string("Cannot open fish.mdl: skin width 513, outside 0 to 512") + ToolSkin},
        {"the most vertices and triangles", sized(8, 8, 4096, 8192), ""},
        {"a thousand vertices", sized(8, 8, 1000, 1200), ""},
        {"one vertex more", sized(8, 8, 4097, 10),
         std::string("Cannot open fish.mdl: 4097 vertices, more than the 4096 it can show") +
             ToolSkin},
        {"one triangle more", sized(8, 8, 10, 8193),
         std::string("Cannot open fish.mdl: 8193 triangles, more than the 8192 it can show") +
             ToolSkin},
        {"a first frame that is a group of three", frameGroupFirst(3), ""},
        {"a first frame that is a group of none", frameGroupFirst(0),
         "Cannot open fish.mdl: its first frame is a group of 0 frames, it needs at least 1\n"},
        {"a skin group", wellFormed(), "Cannot open fish.mdl: skin 1 of 1 is a group of skins\n"},
    };
    cases[8].model.skinGroups = {1};
    for (const Case& c : cases) {
        EXPECT_EQ(largeRefusalOf(buildMdl(c.model)), c.refusal) << c.what;
    }
    // A group's intervals and first picture are part of the file it needs.
    std::vector<std::uint8_t> cut = buildMdl(frameGroupFirst(3));
    const auto whole = static_cast<std::int64_t>(cut.size());
    cut.pop_back();
    EXPECT_EQ(largeRefusalOf(cut), tooShort(whole - 1, whole));
}

// Without --large, a refusal that --large would lift is known as one.
TEST(CheckModel, KnowsTheRefusalsThatLargeLifts) {
    struct Case {
        const char* what;
        MdlDescription model;
        bool largeOpensIt;
    } cases[] = {
        {"a 512-wide skin", sized(512, 4, 3, 1), true},
        {"a 513-wide skin", sized(513, 4, 3, 1), false},
        {"a thousand vertices", sized(8, 8, 1000, 1200), true},
        {"4097 vertices", sized(8, 8, 4097, 10), false},
        {"a first frame group", frameGroupFirst(2), true},
        {"a frame group of none", frameGroupFirst(0), false},
        {"a vertex number past the last", wellFormed(), false},
    };
    cases[6].model.triangles[0].vertex[0] = 9;
    for (const Case& c : cases) {
        auto model = testing::modelFromBytes(buildMdl(c.model), "fish.mdl");
        char message[256];
        ASSERT_NE(checkModel(*model, message, sizeof message), nullptr) << c.what;
        EXPECT_EQ(largeOpens(*model), c.largeOpensIt) << c.what;
    }
}

TEST(CheckModel, KeepsTheWholeNameOfAnyLengthThatFitsTheBuffer) {
    const std::string name(4095, 'n');
    MdlDescription d = wellFormed();
    d.numVerts = 0;
    auto model = testing::modelFromBytes(buildMdl(d), name);
    char message[ModelFileNameBytes + 128];
    ASSERT_NE(checkModel(*model, message, sizeof message), nullptr);
    EXPECT_EQ(std::string(message), "Cannot open " + name + ": 0 vertices, it needs at least 1\n");
    // A buffer too short for the message holds its start, terminated.
    char shortMessage[16];
    ASSERT_NE(checkModel(*model, shortMessage, sizeof shortMessage), nullptr);
    EXPECT_EQ(std::string(shortMessage), "Cannot open nnn");
}

} // namespace
} // namespace tervok

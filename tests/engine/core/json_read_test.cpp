// Reading JSON from outside: every fault is a ContentError naming the file and where, never a crash.
#include "engine/core/json_read.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/field_codec.h"
#include "engine/core/printable_text.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

// Gives depth opening characters followed by as many closing ones, so '[' and ']' with depth 2
// make "[[]]": well-formed text whose only possible fault is its depth.
std::string Nested(char open, char close, int depth) {
  return std::string(static_cast<std::size_t>(depth), open) +
         std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonRead, FaultsNameTheFileAndTheKey) {
  struct Case {
    const char* what;
    std::string text;
    const char* field;    // where the error points
    const char* message;  // part of the message
  };
  const Case cases[] = {
      {"number beyond a double", R"({"objects": [{"size": [1, 1e309]}]})", "objects[0].size[1]", "number overflow"},
      {"key given twice", R"({"name": "A", "objects": [{"name": "B", "active": true, "name": "C"}]})",
       "objects[0].name", "given twice"},
      {"invalid UTF-8 in a text",
       "{\"name\": \"Level\xff"
       "1\"}",
       "", "UTF-8"},
      {"syntax", "{\"name\": \"A\",\n \"objects\": [}", "", "malformed JSON at line 2"},
      {"deep arrays", Nested('[', ']', 100000), "", "nested deeper than"},
      {"deep objects",
       [] {
         // Opens 5000 objects, each the value of key "a" in the one before, puts 1 in the
         // innermost and closes them all. The text is sound apart from its depth, so the nesting
         // limit is what must refuse it.
         std::string text;
         for (int i = 0; i < 5000; ++i) text += "{\"a\":";
         return text + "1" + std::string(5000, '}');
       }(),
       "a.a.a", "nested deeper than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseJsonText(c.text, "scenes/Broken.json");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "scenes/Broken.json");
      // Only the start of the field is compared: the deep case needs just the first "a.a.a" of a
      // much longer path, and an empty expected field accepts whatever place is reported.
      EXPECT_EQ(e.field().substr(0, std::string(c.field).size()), c.field);
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
      EXPECT_TRUE(IsValidUtf8(e.what())) << "the message must be printable";
      // The deep and broken inputs must not flood the message, so its length stays bounded however
      // long the text or the path is.
      EXPECT_LT(std::string(e.what()).size(), 1000u);
    }
  }
}

TEST(JsonRead, WellFormedTextReadsAsBefore) {
  const nlohmann::json json =
      ParseJsonText(R"({"a": [1, 2.5, "x", {"b": null}], "c": {"a": true}})", "f.json");
  EXPECT_EQ(json["a"][1], 2.5);
  EXPECT_EQ(json["a"][3]["b"], nullptr);
  EXPECT_EQ(json["c"]["a"], true);  // the same key in two objects is fine
  // The limit itself is still accepted; only deeper nesting is an error.
  EXPECT_NO_THROW(ParseJsonText(Nested('[', ']', kMaxJsonNesting), "f.json"));
}

TEST(PrintableText, EscapesControlBytesReplacesBadSequencesAndCutsLongValues) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain ↻ text", "plain ↻ text"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"line\nbreak\ttab\x1b", "line\\nbreak\\ttab\\x1B"},
      {"Level\xff"
       "1",
       "Level\xEF\xBF\xBD"
       "1"},
      {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is not UTF-8
      {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // nor an overlong form
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown);

  // The path holds 1,048,576 x's and is shown with a limit of 90. The result may pass 90 because
  // the note about the cut bytes comes on top, and both the start and the end of the path must
  // survive the cut.
  const std::string path = "templates/" + std::string(1 << 20, 'x') + ".json";
  const std::string shown = PrintableText(path, 90);
  EXPECT_LT(shown.size(), 150u);
  EXPECT_EQ(shown.substr(0, 10), "templates/");
  EXPECT_EQ(shown.substr(shown.size() - 5), ".json");
  EXPECT_NE(shown.find("bytes cut"), std::string::npos);
  // Each \xe2 opens a three-byte sequence that never continues, so the replacing and the cutting
  // must not leave half a character behind.
  EXPECT_TRUE(IsValidUtf8(PrintableText(std::string(300, '\xe2'))));
}

TEST(PrintableText, ContentErrorsShowQuotedContentPrintably) {
  // The explicit length of 7 keeps the zero byte and what follows it; built from the literal
  // alone, the string would end at "Obj".
  const ContentError e("scenes/A.json", std::string("Obj\0ect", 7), "",
                       "no file '" + std::string(100000, 'p') + "'");
  const std::string what = e.what();
  EXPECT_NE(what.find("Obj\\x00ect"), std::string::npos) << what;
  EXPECT_LT(what.size(), 1000u);
  // The extra 10 are the nine characters of "no file '" and the closing quote.
  EXPECT_EQ(e.message().size(), 100000u + 10u);  // the parts keep the text as it was
}

TEST(WholeNumberField, ValuesOutsideTheFieldsRangeAreErrorsNotWrapped) {
  NullBindContext context;
  struct Case {
    const char* json;
    bool accepted;
    int value;
  };
  // The refused whole numbers are ones that narrowing would turn into plausible values: 4294967297
  // is 2^32 + 1 and would wrap to 1, -2147483649 to 2147483647, and 18446744073709551615 to -1. A
  // fraction is accepted only when it is whole, as in 7.0.
  const Case cases[] = {
      {"7", true, 7},        {"-7", true, -7},           {"7.0", true, 7},
      {"2147483647", true, 2147483647},                   {"4294967297", false, 0},
      {"-2147483649", false, 0},                          {"2.22222e+128", false, 0},
      {"1.5", false, 0},     {"18446744073709551615", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    int value = 0;
    if (c.accepted) {
      FieldCodec<int>::Bind(value, nlohmann::json::parse(c.json), context);
      EXPECT_EQ(value, c.value);
    } else {
      EXPECT_THROW(FieldCodec<int>::Bind(value, nlohmann::json::parse(c.json), context), ContentError);
    }
  }
  bool flag = false;
  // Cut to 32 bits this number would be 1 and read as true, so the range has to be checked before
  // the conversion to a flag.
  EXPECT_THROW(FieldCodec<bool>::Bind(flag, nlohmann::json::parse("4294967297"), context), ContentError);
  FieldCodec<bool>::Bind(flag, nlohmann::json::parse("1"), context);
  EXPECT_TRUE(flag);
}

TEST(ColourField, ComponentsGoFromZeroToOne) {
  NullBindContext context;
  Color colour;
  FieldCodec<Color>::Bind(colour, nlohmann::json::parse("[1, 0.5, 0, 0.25]"), context);
  EXPECT_EQ(colour, (Color{1, 0.5f, 0, 0.25f}));
  // Each entry has one component out of range: above one, below zero, in the alpha, and a colour
  // written on a scale to 255.
  for (const char* bad : {"[1.5, 0, 0]", "[0, -0.1, 0]", "[0, 0, 0, 2]", "[0, 0, 255]"}) {
    EXPECT_THROW(FieldCodec<Color>::Bind(colour, nlohmann::json::parse(bad), context), ContentError) << bad;
  }
}

}  // namespace
}  // namespace engine

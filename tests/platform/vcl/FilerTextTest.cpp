// The text form of the value stream: every kind of value both ways, and
// texts that are no value.

#include <gtest/gtest.h>

#include "platform/vcl/FilerText.h"

namespace {

QString RoundTrip(const QString& text) {
  TMemoryStream stream;
  TWriter writer(stream);
  WriteValueText(writer, text);
  stream.SetPosition(0);
  TReader reader(stream);
  return ReadValueText(reader);
}

}  // namespace

TEST(FilerTextTest, EveryKindOfValueReadsBackAsWritten) {
  const QStringList texts = {
      "(True, False, 0, -7, 3000000000, 'it''s', Ident.Dotted, Null)",
      "(1.5, -0.25, 1.0, 1e+300, 2.5s, 12.3456c, 45000.5d)",
      "[fsBold, fsItalic]",
      "{00FF7A}",
      "()",
      "((()), [], '')",
  };
  for (const QString& text : texts) EXPECT_EQ(RoundTrip(text), text);
  // Blanks and case are free; the form written is the one above.
  EXPECT_EQ(RoundTrip("  ( true ,FALSE,  'a' )  "), "(True, False, 'a')");
}

TEST(FilerTextTest, TextThatIsNoValueIsRefusedWithItsPosition) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"(True, ", "value expected at position 8"},
      {"(1 2)", "',' or ')' expected at position 4"},
      {"'open", "closing quote expected at position 6"},
      {"12abc", "separator expected at position 3"},
      {"1 2", "end of text expected at position 3"},
      {"{ABC}", "hexadecimal digits expected at position 6"},
      {"", "value expected at position 1"},
  };
  for (const auto& [text, message] : cases) {
    try {
      RoundTrip(text);
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const EReadError& e) {
      EXPECT_TRUE(e.Message().endsWith(message)) << e.Message().toStdString();
    }
  }
}

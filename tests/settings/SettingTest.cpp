/*
 * Tests Setting<T>, which ties a section, a key, an optional fallback and a SettingFormat together
 * to read and write one value through a SettingsStore. readStored and expectReads run one format
 * over a table of stored texts, each in a fresh OpenStore. The other tests cover keys and files
 * that are missing, the exact line a write leaves in an existing file, and whether each format
 * reads back what it wrote.
 */
#include "platform/Error.h"
#include "settings/Setting.h"
#include "support/OpenStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace format = tavrel::settings::format;
using tavrel::Error;
using tavrel::settings::Setting;
using tavrel::settings::SettingFormat;
using tavrel::settings::SettingsStore;
using tavrel::test::TestEnv;

namespace {

using Store = tavrel::test::OpenStore<SettingsStore>;

// What a setting of this kind reads when the file holds `text` for it.
template <typename T>
T readStored(const SettingFormat<T> &kind, const QString &text, const T &fallback) {
    // A new store for each call, so a text written for an earlier row cannot reach the next read.
    Store st;
    st.s.setValue("Section", "Key", text);
    // Section and key stay fixed, because only the stored text and the format change between rows.
    return Setting<T>("Section", "Key", fallback, kind).get(st.s);
}

template <typename T> struct Read {
    QString text;
    T expected;
};

template <typename T>
void expectReads(const char *kind, const SettingFormat<T> &format, const T &fallback,
                 std::initializer_list<Read<T>> rows) {
    // The message quotes the text, because an empty text would otherwise not show in the log.
    for (const Read<T> &row : rows)
        EXPECT_EQ(readStored(format, row.text, fallback), row.expected) << kind << " \"" << qPrintable(row.text) << "\"";
}

}  // namespace

TEST(Setting, SwitchesTakeOnlyTheirReadersTexts) {
    // The fallback is the opposite of what "0" reads, so a text wrongly taken
    // as missing shows.
    expectReads<bool>("one is on", format::OneIsOn, true,
                      {{"1", true}, {"0", false}, {"", false}, {"Yes", false}, {"true", false}, {"01", false},
                       {"2", false}});
    // Only the exact text "0" reads off here. An empty text, "00" and the letter "O" all read on,
    // so an empty stored value is not treated as a missing one.
    expectReads<bool>("all but zero", format::AllButZeroIsOn, false,
                      {{"0", false}, {"1", true}, {"", true}, {"Yes", true}, {"00", true}, {"O", true}});
    // Only "Yes" in exactly that case reads on. "yes", "YES", "1" and the empty text read off, not
    // as the fallback true.
    expectReads<bool>("yes is on", format::YesIsOn, true,
                      {{"Yes", true}, {"No", false}, {"yes", false}, {"YES", false}, {"1", false}, {"", false}});
    // An optional format gives nullopt, not the fallback, for a text that is neither of its forms.
    // For example "Yes" and "01" under OneOrZero read as no value.
    expectReads<std::optional<bool>>("one or zero", format::OneOrZero, false,
                                     {{"1", true}, {"0", false}, {"", std::nullopt}, {"Yes", std::nullopt},
                                      {"01", std::nullopt}});
    // Matching is case-exact: only lower-case "yes" and "no" count, so "Yes" and "NO" read as
    // nullopt.
    expectReads<std::optional<bool>>("lower yes or no", format::LowerYesOrNo, true,
                                     {{"yes", true}, {"no", false}, {"Yes", std::nullopt}, {"NO", std::nullopt},
                                      {"0", std::nullopt}});
}

TEST(Setting, NumbersReadAsTheFilesWriteThem) {
    // NumberOr allows spaces around the number and both "$" and "0x" hex, so "$1F" and "0x1f" both
    // read 31. It gives the fallback 7 for an empty or non-numeric text instead of throwing.
    expectReads<int>("number or fallback", format::NumberOr, 7,
                     {{"12", 12}, {" -3 ", -3}, {"$1F", 31}, {"0x1f", 31}, {"", 7}, {"12pt", 7}, {"Default", 7}});
    expectReads<int>("number", format::Number, 7, {{"12", 12}, {"-1", -1}, {"$10", 16}});
    // NumberIn parses first and then clamps: "-4" becomes 0, and "0x200" is 512 and becomes 500.
    expectReads<int>("number in 0..500", format::NumberIn<0, 500>, 7,
                     {{"12", 12}, {"-4", 0}, {"501", 500}, {"0x200", 500}});
    // NumberIfAny keeps negative numbers, and gives nullopt, not 7, for "" and for "2OO" written
    // with capital letter O.
    expectReads<std::optional<int>>("number if any", format::NumberIfAny, 7,
                                    {{"200", 200}, {"-5", -5}, {"", std::nullopt}, {"2OO", std::nullopt}});
    // A text that is no number stops a reader that needs one.
    for (const char *bad : {"", "ten", "12pt"}) {
        // Unlike NumberOr, these two throw even on the empty text, while a key that is missing
        // gives their fallback, as AMissingKeyOrFileReadsAsTheFallback shows.
        EXPECT_THROW(readStored(format::Number, bad, 7), Error) << bad;
        EXPECT_THROW(readStored(format::NumberIn<0, 500>, bad, 7), Error) << bad;
    }
}

TEST(Setting, TextAndColoursReadAsStored) {
    // Text reads verbatim, including "" and "0", and an "=" inside the value does not split it.
    expectReads<QString>("text", format::Text, "fallback",
                         {{"Arial", "Arial"}, {"", ""}, {"0", "0"}, {"a = b", "a = b"}});
    // A colour reads from a name such as "clRed", from "$" hex or from decimal, and clNone has its
    // own name. A text that matches none of these, such as "reddish", throws rather than falling
    // back.
    expectReads<tavrel::platform::TColor>("colour", format::Color, 1,
                                          {{"clRed", 0x0000FF}, {"$00FF0000", 0xFF0000}, {"255", 255},
                                           {"clNone", tavrel::platform::clNone}});
    EXPECT_THROW(readStored(format::Color, "reddish", 1), Error);
}

TEST(Setting, AMissingKeyOrFileReadsAsTheFallback) {
    Store st;
    st.s.setValue("Section", "Other", "1");
    // The section holds another key, but the missing "Key" still gives the fallback.
    EXPECT_EQ(Setting<bool>("Section", "Key", true, format::OneIsOn).get(st.s), true);
    // A section the file lacks gives the fallback as well.
    EXPECT_EQ(Setting<bool>("Nowhere", "Key", true, format::YesIsOn).get(st.s), true);
    // Kinds that throw on a bad text still give the fallback for none at all.
    EXPECT_EQ(Setting<int>("Section", "Key", 200, format::Number).get(st.s), 200);
    EXPECT_EQ((Setting<int>("Section", "Key", 0, format::NumberIn<0, 100>).get(st.s)), 0);
    EXPECT_EQ(Setting<tavrel::platform::TColor>("Section", "Key", 5, format::Color).get(st.s), 5);
    EXPECT_EQ(Setting<std::optional<int>>("Section", "Key", 100, format::NumberIfAny).get(st.s), 100);
    EXPECT_EQ(Setting<QString>("Section", "Key", "0", format::Text).get(st.s), "0");
    // Names ignore letter case, as every other read of the store.
    EXPECT_EQ(Setting<bool>("SECTION", "other", false, format::OneIsOn).get(st.s), true);

    // A key the file must hold reads, when missing, as the empty text would.
    EXPECT_THROW(Setting<int>("Section", "Key", format::Number).get(st.s), Error);
    // These settings are built without a fallback. NumberIfAny gives nullopt for the missing "Key"
    // and 1 for "Other", which holds "1".
    EXPECT_EQ(Setting<std::optional<int>>("Section", "Key", format::NumberIfAny).get(st.s), std::nullopt);
    EXPECT_EQ(Setting<std::optional<int>>("Section", "Other", format::NumberIfAny).get(st.s), 1);

    // This store was never opened with openSettingsFile, and get on it throws even though a
    // fallback is given.
    SettingsStore closed;
    EXPECT_THROW(Setting<bool>("Section", "Key", true, format::OneIsOn).get(closed), Error);
}

TEST(Setting, WritesTheTextsTheFileHasAlwaysHeld) {
    // Each row writes one value into a fresh store and gives the exact line the file must hold
    // afterwards.
    struct Row {
        const char *what;
        std::function<void(SettingsStore &)> write;
        QByteArray line;
    };
    // The switches write "1"/"0", "Yes"/"No" or lower-case "yes"/"no", and AllButZeroIsOn writes
    // "1" for on. A colour that has a name is written by that name, so 0x008000 is written as
    // "clGreen", and any other colour as "$" with eight hex digits.
    const Row rows[] = {
        {"one on", [](SettingsStore &s) { Setting<bool>("S", "K", false, format::OneIsOn).set(s, true); }, "K=1"},
        {"one off", [](SettingsStore &s) { Setting<bool>("S", "K", true, format::OneIsOn).set(s, false); }, "K=0"},
        {"not zero on", [](SettingsStore &s) { Setting<bool>("S", "K", false, format::AllButZeroIsOn).set(s, true); },
         "K=1"},
        {"yes", [](SettingsStore &s) { Setting<bool>("S", "K", false, format::YesIsOn).set(s, true); }, "K=Yes"},
        {"no", [](SettingsStore &s) { Setting<bool>("S", "K", true, format::YesIsOn).set(s, false); }, "K=No"},
        {"optional one",
         [](SettingsStore &s) { Setting<std::optional<bool>>("S", "K", false, format::OneOrZero).set(s, true); },
         "K=1"},
        {"lower no",
         [](SettingsStore &s) { Setting<std::optional<bool>>("S", "K", {}, format::LowerYesOrNo).set(s, false); },
         "K=no"},
        {"lower yes",
         [](SettingsStore &s) { Setting<std::optional<bool>>("S", "K", {}, format::LowerYesOrNo).set(s, true); },
         "K=yes"},
        {"number", [](SettingsStore &s) { Setting<int>("S", "K", 0, format::NumberOr).set(s, -12); }, "K=-12"},
        {"number in", [](SettingsStore &s) { Setting<int>("S", "K", 0, format::NumberIn<0, 500>).set(s, 31); },
         "K=31"},
        {"place", [](SettingsStore &s) { Setting<std::optional<int>>("S", "K", {}, format::NumberIfAny).set(s, 640); },
         "K=640"},
        {"text", [](SettingsStore &s) { Setting<QString>("S", "K", "", format::Text).set(s, "Bitstream Vera"); },
         "K=Bitstream Vera"},
        {"named colour",
         [](SettingsStore &s) { Setting<tavrel::platform::TColor>("S", "K", 0, format::Color).set(s, 0x008000); },
         "K=clGreen"},
        {"other colour",
         [](SettingsStore &s) { Setting<tavrel::platform::TColor>("S", "K", 0, format::Color).set(s, 0x123456); },
         "K=$00123456"},
    };
    for (const Row &row : rows) {
        Store st;
        // Among other keys: the line is replaced where it stands, the rest kept byte for byte.
        st.write("[S]\r\nA=first\r\nK=old\r\nZ=last\r\n[T]\r\nK=other\r\n");
        row.write(st.s);
        EXPECT_EQ(TestEnv::readFile(st.path()),
                  "[S]\r\nA=first\r\n" + row.line + "\r\nZ=last\r\n[T]\r\nK=other\r\n")
            << row.what;
    }
    // A key the file lacks joins the end of its section, as every store write does.
    Store st;
    st.write("[S]\r\nA=1\r\n[T]\r\nB=2\r\n");
    // False under YesIsOn writes "No", and the line goes after A=1 and before the [T] header, not
    // at the end of the file.
    Setting<bool>("S", "K", false, format::YesIsOn).set(st.s, false);
    EXPECT_EQ(TestEnv::readFile(st.path()), QByteArray("[S]\r\nA=1\r\nK=No\r\n[T]\r\nB=2\r\n"));
}

// A round trip for every format: each value written with set must come back from get unchanged.
TEST(Setting, WhatIsWrittenReadsBackTheSame) {
    Store st;
    const Setting<bool> one("S", "One", false, format::OneIsOn);
    const Setting<bool> notZero("S", "NotZero", false, format::AllButZeroIsOn);
    const Setting<bool> yes("S", "Yes", false, format::YesIsOn);
    const Setting<std::optional<bool>> onTop("S", "OnTop", false, format::OneOrZero);
    const Setting<std::optional<bool>> wrap("S", "Wrap", {}, format::LowerYesOrNo);
    const Setting<int> number("S", "Number", 0, format::Number);
    const Setting<int> bounded("S", "Bounded", 0, format::NumberIn<0, 100>);
    const Setting<QString> text("S", "Text", "", format::Text);
    const Setting<tavrel::platform::TColor> color("S", "Color", 0, format::Color);
    // True and false run in turn, so each switch format overwrites its own earlier value.
    for (const bool on : {true, false}) {
        one.set(st.s, on);
        notZero.set(st.s, on);
        yes.set(st.s, on);
        onTop.set(st.s, on);
        wrap.set(st.s, on);
        EXPECT_EQ(one.get(st.s), on);
        EXPECT_EQ(notZero.get(st.s), on);
        EXPECT_EQ(yes.get(st.s), on);
        EXPECT_EQ(onTop.get(st.s), on);
        EXPECT_EQ(wrap.get(st.s), on);
    }
    // Number has no bounds, so -1 and 123456 read back exactly as written.
    for (const int n : {0, -1, 100, 123456}) {
        number.set(st.s, n);
        EXPECT_EQ(number.get(st.s), n);
    }
    // Only values inside 0..100, both ends included, are used here, because a value outside the
    // range would be clamped on reading and fail the check.
    for (const int n : {0, 55, 100}) {
        bounded.set(st.s, n);
        EXPECT_EQ(bounded.get(st.s), n);
    }
    // The empty QString, "0" and a text holding "=" must all read back unchanged.
    for (const QString &t : {QString("Arial"), QString(), QString("0"), QString("a=b")}) {
        text.set(st.s, t);
        EXPECT_EQ(text.get(st.s), t);
    }
    // 0x0000FF is what "clRed" reads as above, so it goes through a named colour. 0x123456 goes
    // through hex, and clNone through its own name.
    for (const tavrel::platform::TColor c : {0x0000FF, 0x123456, tavrel::platform::clNone}) {
        color.set(st.s, c);
        EXPECT_EQ(color.get(st.s), c);
    }
}

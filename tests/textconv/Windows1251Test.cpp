/*
 * Checks the windows1251 encode and decode pair against fixed bytes, through a round trip of all
 * 256 byte values, and against Qt's own converter where it has one. everyByte() feeds both the
 * round trip and the comparison, while characters outside the code page are tried separately.
 */
#include "support/QtPrinters.h"
#include "textconv/Windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace dravo {

namespace {

QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

} // namespace

TEST(Windows1251, EveryByteReadsAsOneCharacterAndWritesBackAsItself)
{
    const QString text = windows1251::decode(everyByte());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(windows1251::encode(text), everyByte());
}

TEST(Windows1251, CyrillicAndTheSignsOfTheCodePage)
{
    EXPECT_EQ(windows1251::decode("\xC0\xE1\xFF\xA8\xB8\xB9\x88"), QString::fromUtf8("АбяЁё№€"));
    EXPECT_EQ(windows1251::encode(QString::fromUtf8("ЮГ-2 Север")), QByteArray("\xDE\xC3-2 \xD1\xE5\xE2\xE5\xF0"));
}

TEST(Windows1251, WhatTheCodePageCannotHoldIsOneSubstituteByteACharacter)
{
    // é, a Chinese character, a pair of surrogates and a lone one.
    const QString text = QString::fromUtf8("aé中😀b") + QChar(0xD800);
    // The emoji is two QChars but gives one \x1A, as does the lone surrogate after b. The literal
    // is split because b is a hex digit and would otherwise be read into the escape.
    EXPECT_EQ(windows1251::encode(text), QByteArray("a\x1A\x1A\x1A" "b\x1A"));
}

// Files written before by the system's converter read and write the same.
TEST(Windows1251, AgreesWithTheSystemsConverterByteForByte)
{
    QStringDecoder decoder("windows-1251");
    QStringEncoder encoder("windows-1251");
    if (!decoder.isValid() || !encoder.isValid())
        GTEST_SKIP() << "this Qt has no windows-1251 converter to compare with";
    const QString systemText = decoder.decode(everyByte());
    EXPECT_EQ(windows1251::decode(everyByte()), systemText);
    const QString unheld = QString::fromUtf8("é中😀");
    EXPECT_EQ(windows1251::encode(unheld), QByteArray(encoder.encode(unheld)));
}

} // namespace dravo

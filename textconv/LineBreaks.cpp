/*
 * Makes line breaks spaces in its own copy of the text.
 */
#include "textconv/LineBreaks.h"

namespace dravo {

QString withoutLineBreaks(QString text)
{
    // Goes first, so that the pair leaves one space, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(u'\v'), QChar(u'\f'), QChar(0x2028), QChar(0x2029)})
        text.replace(lineBreak, u' ');
    return text;
}

} // namespace dravo

/*
 * Decodes HTML bytes with the plain-text reader, using code page 1252 as its fallback. A UTF-8
 * result without a byte order mark is then switched to code page 1252 when the first 4096 bytes
 * declare an 8-bit charset.
 */
#include "html/HtmlFile.h"

#include "text/CodePage.h"

#include <QRegularExpression>

namespace {
bool DeclaresEightBit(const QByteArray& bytes) {
    static const QRegularExpression charset(
        QStringLiteral(R"(charset\s*=\s*["']?\s*(windows-1252|iso-8859-1|latin-?1|cp1252))"),
        QRegularExpression::CaseInsensitiveOption);
    // The bytes are read as Latin-1, so each byte becomes one character and the search never trips
    // over bytes that are not valid UTF-8.
    return charset.match(QString::fromLatin1(bytes.left(4096))).hasMatch();
}
} // namespace

DecodedText DecodeHtml(const QByteArray& bytes) {
    DecodedText decoded = DecodePlainText(bytes, 1252);
    PlainTextFormat& format = decoded.format;
    // A byte order mark settles the encoding, so a declared charset never overrides it.
    if (format.encoding == PlainTextFormat::Encoding::Utf8 && !format.byteOrderMark &&
        DeclaresEightBit(bytes)) {
        format.encoding = PlainTextFormat::Encoding::CodePage;
        format.codePage = 1252;
        // Same line structure: only the non-ASCII bytes read differently.
        QString text = codepage::Decode(1252, bytes);
        // CRLF is replaced before a lone CR, so each pair becomes one line break, not two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        decoded.text = text;
        format.storedText = text;
    }
    return decoded;
}

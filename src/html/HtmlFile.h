#pragma once

#include "text/PlainText.h"

#include <QByteArray>

/// Reads an HTML file's bytes like plain text, except that a page declaring an 8-bit
/// character set (windows-1252, iso-8859-1) reads in code page 1252 even when its bytes
/// would also pass as UTF-8, so that saving writes it back the way it declares.
DecodedText DecodeHtml(const QByteArray& bytes);

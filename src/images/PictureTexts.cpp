/*
 * Formats the size and status lines; only the capital of "Pixels" tells the image page from the
 * modifier.
 */
#include "images/PictureTexts.h"

#include <QLocale>

QString HeightText(int height, bool modifier) {
    return QStringLiteral("Height = %1 %2").arg(height).arg(modifier ? "pixels" : "Pixels");
}

QString WidthText(int width, bool modifier) {
    return QStringLiteral("Width = %1 %2").arg(width).arg(modifier ? "pixels" : "Pixels");
}

QString SizeText(qint64 bytes) {
    return QStringLiteral("Size = %1 Bytes").arg(GroupedDigits(bytes));
}

QString GroupedDigits(qint64 bytes) {
    // The "#,###" picture: no digit at all for 0, groups of three otherwise.
    QString digits;
    if (bytes != 0) {
        const QString plain = QString::number(bytes < 0 ? -bytes : bytes);
        const QString separator = QLocale().groupSeparator();
        for (qsizetype i = 0; i < plain.size(); ++i) {
            // A separator goes before each digit whose remaining count is a multiple of three:
            // 1234567 becomes 1,234,567 in a comma locale.
            if (i > 0 && (plain.size() - i) % 3 == 0) digits += separator;
            digits += plain[i];
        }
        if (bytes < 0) digits.prepend('-');
    }
    return digits;
}

#pragma once

// Picture files written byte by byte for the page tests: an animated GIF, an RLE8 bitmap
// and an uncompressed TGA.

#include "MetafileFixtures.h"

#include <QByteArray>
#include <QColor>
#include <QList>

/// A looping GIF of `size` whose frames are each filled with one colour, 20 ms apiece.
/// The LZW stream sends a clear code every two pixels, so its codes stay 3 bits wide.
inline QByteArray AnimatedGif(QSize size, const QList<QColor>& frames) {
    QByteArray gif("GIF89a");
    Bytes screen;
    screen.u16(quint16(size.width())).u16(quint16(size.height()));
    gif += screen.data();
    gif += char(0xF1); // global table of 4 colours
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 4; ++i) {
        const QColor c = frames.value(i, Qt::black);
        gif += char(c.red());
        gif += char(c.green());
        gif += char(c.blue());
    }
    gif += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int f = 0; f < frames.size(); ++f) {
        gif += QByteArray("\x21\xF9\x04\x00\x02\x00\x00\x00", 8); // 20 ms
        Bytes descriptor;
        descriptor.u16(0).u16(0).u16(quint16(size.width())).u16(quint16(size.height()));
        gif += ',';
        gif += descriptor.data();
        gif += char(0);
        gif += char(2); // minimum code size
        QByteArray packed;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << count;
            count += 3;
            while (count >= 8) {
                packed += char(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        const int pixels = size.width() * size.height();
        for (int p = 0; p < pixels; ++p) {
            if (p % 2 == 0) put(4);
            put(f);
        }
        put(5);
        if (count > 0) packed += char(bits & 0xFF);
        for (qsizetype at = 0; at < packed.size(); at += 255) {
            const QByteArray block = packed.mid(at, 255);
            gif += char(block.size());
            gif += block;
        }
        gif += char(0);
    }
    gif += ';';
    return gif;
}

/// A 4 x 2 RLE8 bitmap: the left half red, the right half blue.
inline QByteArray Rle8Bitmap() {
    // Each row a run of two red and a run of two blue; end of line, then end of bitmap.
    const QByteArray body("\x02\x01\x02\x02\x00\x00\x02\x01\x02\x02\x00\x01", 12);
    // Palette entries are blue, green, red, reserved: 1 is red, 2 is blue.
    const QByteArray table("\0\0\0\0\0\0\xFF\0\xFF\0\0\0", 12);
    Bytes info;
    info.u32(40).u32(4).u32(2).u16(1).u16(8).u32(1).u32(quint32(body.size()));
    info.u32(2835).u32(2835).u32(3).u32(3);
    const quint32 offset = 14 + 40 + 12;
    Bytes file;
    file.u16(0x4D42).u32(quint32(offset + body.size())).u32(0).u32(offset);
    return file.data() + info.data() + table + body;
}

/// An uncompressed 24-bit TGA of `size` in one colour, bottom-up without a footer.
inline QByteArray PlainTga(QSize size, QColor colour) {
    // No id, no colour map, type 2; then the map's five empty bytes and the origin.
    QByteArray tga("\0\0\x02\0\0\0\0\0\0\0\0\0", 12);
    Bytes dimensions;
    dimensions.u16(quint16(size.width())).u16(quint16(size.height()));
    tga += dimensions.data();
    tga += char(24);
    tga += char(0);
    for (int i = 0; i < size.width() * size.height(); ++i) {
        tga += char(colour.blue());
        tga += char(colour.green());
        tga += char(colour.red());
    }
    return tga;
}

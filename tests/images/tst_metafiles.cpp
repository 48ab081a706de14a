// Windows metafiles built here record by record: a red rectangle drawn by each converter,
// and broken files reported without harm to this process.

#include "images/Metafiles.h"
#include "images/PictureFiles.h"

#include "MetafileFixtures.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class TestMetafiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Returns the file's path, or an empty string when the file cannot be opened; the QFile closes
    // as the function returns, so the bytes are on disk before a loader reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(bytes);
        return file.fileName();
    }

private slots:
    void emfIsDrawn() {
        QString error;
        const QImage image =
            LoadPicture(QFile::encodeName(write("r.emf", RedRectangleEmf())), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        // The drawn size may differ from 100 x 50 by up to two pixels each way, and only the
        // centre pixel's colour is checked.
        QVERIFY(qAbs(image.width() - 100) <= 2);
        QVERIFY(qAbs(image.height() - 50) <= 2);
        QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), qRgb(255, 0, 0));
    }

    void wmfIsDrawn() {
        // The WMF case needs wmf2svg on the search path and is skipped without it.
        if (QStandardPaths::findExecutable("wmf2svg").isEmpty()) QSKIP("wmf2svg is not installed");
        QString error;
        const QImage image =
            LoadPicture(QFile::encodeName(write("r.wmf", RedRectangleWmf())), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QVERIFY(qAbs(image.width() - 100) <= 2);
        QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), qRgb(255, 0, 0));
    }

    void brokenFilesFailCleanly_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray cut = RedRectangleEmf();
        cut.truncate(90);
        QByteArray lying = RedRectangleEmf();
        // Overwrites the 32-bit little-endian word 92 bytes in, which the row's name treats as the
        // length of a record starting at 88, with a value far past the end of the file.
        qToLittleEndian<quint32>(0x7FFFFFF0, reinterpret_cast<uchar*>(lying.data()) + 88 + 4);
        QTest::newRow("not an emf") << "a.emf" << QByteArray(120, 'x');
        QTest::newRow("cut emf") << "b.emf" << cut;
        QTest::newRow("record longer than the file") << "c.emf" << lying;
        QTest::newRow("not a wmf") << "d.wmf" << QByteArray(60, 'x');
    }
    void brokenFilesFailCleanly() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (name.endsWith(".wmf") && QStandardPaths::findExecutable("wmf2svg").isEmpty())
            QSKIP("wmf2svg is not installed");
        const QString path = write(name, bytes);
        QString error;
        const QImage image = LoadPicture(QFile::encodeName(path), &error);
        // Either outcome passes, a null image whose error starts with the quoted path or a picture
        // with both sides above zero; reaching this check at all shows the broken file did not
        // bring the process down.
        if (image.isNull())
            QVERIFY2(error.startsWith(QString("Cannot load \"%1\": ").arg(path)),
                     qPrintable(error));
        else
            QVERIFY(image.width() > 0 && image.height() > 0);
    }
};

QTEST_MAIN(TestMetafiles)
#include "tst_metafiles.moc"

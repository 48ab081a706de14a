#pragma once

#include "zip/ZipPageHost.h"

#include <QFile>
#include <QStringList>

/// The main window as a test plays it: a tree directory, a selection in the file list,
/// and a record of what the page asked for.
class FakeZipHost : public TZipPageHost {
public:
    QByteArray treeDirectory() const override { return directory; }
    QList<QByteArray> selectedRawNames() const override { return selected; }
    void rereadFileList() override { ++rereads; }
    void refreshTree() override { ++treeRefreshes; }
    void setStatusPanel3(const QString& text) override { panel3 = text; }
    void makeDirectory(const QByteArray& start) override { madeFrom.append(start); }
    void deleteFile(const QByteArray& path) override {
        deleted.append(path);
        QFile::remove(QFile::decodeName(path));
    }
    void showZipSheet() override { ++sheetShown; }

    QByteArray directory;
    QList<QByteArray> selected;
    int rereads = 0;
    int treeRefreshes = 0;
    int sheetShown = 0;
    QString panel3;
    QList<QByteArray> madeFrom;
    QList<QByteArray> deleted;
};

#pragma once

#include "fileops/FileOpsHost.h"
#include "zip/ZipPageHost.h"

class TKorMain;

/// The main window as the file commands and the Zip page see it: the tree, the file list,
/// panel 3, and for the page the make-directory dialog, the trash and its sheet.
class TFileOpsLink : public TFileOpsHost, public TZipPageHost {
public:
    explicit TFileOpsLink(TKorMain& main) : m_main(main) {}

    QByteArray treeDirectory() const override;
    QList<QByteArray> selectedRawNames() const override;
    void rereadFileList() override;
    void setStatusPanel3(const QString& text) override;
    void refreshTree() override;
    void moveTreeToDriveRoot() override;
    QWidget* parentWindow() const override;
    void directoriesChanged(const QByteArray& select) override;
    void makeDirectory(const QByteArray& directory) override;
    void deleteFile(const QByteArray& path) override;
    void showZipSheet() override;

private:
    TKorMain& m_main;
};

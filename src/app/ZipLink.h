#pragma once

#include "zip/ZipPageHost.h"

class TKorMain;

/// The main window as the Zip page sees it: the tree, the file list, panel 3, the
/// make-directory dialog and the trash.
class TZipLink : public TZipPageHost {
public:
    explicit TZipLink(TKorMain& main) : m_main(main) {}

    QByteArray treeDirectory() const override;
    QList<QByteArray> selectedRawNames() const override;
    void rereadFileList() override;
    void refreshTree() override;
    void setStatusPanel3(const QString& text) override;
    void makeDirectory(const QByteArray& directory) override;
    void deleteFile(const QByteArray& path) override;
    void showZipSheet() override;

private:
    TKorMain& m_main;
};

#pragma once

#include "fileops/FileOpsHost.h"

class TKorMain;

/// The main window as the file commands see it: the tree, the file list and panel 3.
class TFileOpsLink : public TFileOpsHost {
public:
    explicit TFileOpsLink(TKorMain& main) : m_main(main) {}

    QByteArray treeDirectory() const override;
    QList<QByteArray> selectedRawNames() const override;
    void rereadFileList() override;
    void setStatusPanel3(const QString& text) override;
    void refreshTree() override;
    void moveTreeToDriveRoot() override;
    QWidget* parentWindow() const override;
    void refreshZipExtractTree(const QByteArray& select) override;

private:
    TKorMain& m_main;
};

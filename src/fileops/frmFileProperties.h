#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TFileAttrForm;
class TLed;

/// The properties window of one file: "General" (icon, name, type, folder, size, dates
/// in local time, the four attribute lamps and "Change") and, for a file with a version
/// resource, "Version". A file that cannot be found shows the error panel instead.
class TfrmFileProperties : public QDialog {
    Q_OBJECT
public:
    /// `attributes` is the dialog "Change" opens; without one "Change" is hidden.
    explicit TfrmFileProperties(TFileAttrForm* attributes = nullptr, QWidget* parent = nullptr);

    /// Fills the window for the file and runs it through the prompter. `offerChange` false
    /// hides "Change" (the File Finder's use).
    void Execute(const QByteArray& path, bool offerChange = true);
    /// The show step alone: reads the file and fills every control.
    void prepare(const QByteArray& path);

    static constexpr QRgb kLitColor = 0xffff0000;
    static constexpr QRgb kDarkColor = 0xff505050;

    QWidget* pnlError;
    QLabel* pnlErrorCaption;
    QTabWidget* Pages;
    QWidget* TabGeneral;
    QWidget* TabVersion;
    QLabel* imgIcon;
    QLabel* lblName;
    QLabel* lblType;
    QLabel* lblLocation;
    QLabel* lblSize;
    QLabel* lblDOSName;
    QLabel* lblCreated;
    QLabel* lblModified;
    QLabel* lblAccessed;
    TLed* ledReadOnly;
    TLed* ledSystem;
    TLed* ledArchive;
    TLed* ledHidden;
    QPushButton* btnChange;
    QLabel* lblFileVersion;
    QLabel* lblFileDescription;
    QLabel* lblLegalCopyright;
    QListWidget* lbxNames;
    QPlainTextEdit* memValues;
    QPushButton* btnOK;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildGeneral();
    QWidget* buildVersion();
    void showAttributes(quint32 bits);
    void btnChangeClick();
    void lbxNamesClick();

    TFileAttrForm* m_attributes;
    QByteArray m_path;
    QList<QString> m_values; ///< the values of lbxNames' items, in its order
};

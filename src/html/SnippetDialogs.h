#pragma once

#include "html/HtmlSnippets.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

/// "New HTML Setup": a title and five colours with their colour texts and a preview panel.
/// The dialog only collects; the source sheet writes the page.
class TNewHF : public QDialog {
    Q_OBJECT
public:
    explicit TNewHF(QWidget* parent = nullptr);
    /// The page the choices make.
    TNewPage Page() const;
    TPageColors Colors() const { return m_colors; }
    /// Shows the colour dialog for colour `index` (0 background .. 4 active link); a
    /// confirmed choice becomes the colour, the colour text follows the colour either way.
    void ChooseColor(int index);

    QLabel* Label10;
    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showColors();
    QColor& color(int index);
    TPageColors m_colors;
};

/// "Table Setup": rows, columns, width, border, padding, spacing, alignments, colour.
class TTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TTableForm(QWidget* parent = nullptr);
    TTableChoices Choices() const;
    /// The colour dialog for the background; the colour text follows the panel.
    void SpeedButton3Click();

    QSpinBox* HRowBox;
    QSpinBox* HColBox;
    QSpinBox* SpPW;
    QSpinBox* SpBT;
    QSpinBox* SpCP;
    QSpinBox* SpCS;
    QComboBox* HTAlignBox;
    QComboBox* CHBox;
    QComboBox* CVBox;
    QLabel* BGPanel;
    QToolButton* SpeedButton3;
    QLabel* TabLabel;
    QLabel* CelLabel;
    QToolButton* OKBut;
    QToolButton* CancelBut;

private:
    void showBackground();
    QColor m_background = Qt::white;
};

/// "Insert Image": a file name with a browse button, "Use directory ?" and alternative text.
class THImageForm : public QDialog {
    Q_OBJECT
public:
    explicit THImageForm(QWidget* parent = nullptr);
    /// The image paragraph; DLabel keeps the source address used.
    QString Snippet();
    void BrowseClick();

    QLabel* Label1;
    QLineEdit* NameEdit;
    QToolButton* BrowseBut;
    QCheckBox* UDCheck;
    QLabel* Label2;
    QLineEdit* ATEdit;
    QLabel* DLabel;
    QToolButton* OKBut;
    QToolButton* CancelBut;
};

/// "Email Address": one address box.
class TEMailForm : public QDialog {
    Q_OBJECT
public:
    explicit TEMailForm(QWidget* parent = nullptr);
    TSnippet Snippet() const;

    QLabel* Label9;
    QLineEdit* Edit1;
    QToolButton* OKBut;
    QToolButton* CancelBut;
};

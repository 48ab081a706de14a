#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The modifier's size dialog (`PicResizeDlg`) for "Resample image" and "Resize canvas":
/// a new width and height, kept in the picture's ratio while "Maintain aspect ratio" is
/// ticked, and for resampling the filter.
class TPicResizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPicResizeDlg(QWidget* parent = nullptr);

    /// Readies the dialog for one use: the current size in the boxes (without the ratio
    /// rule running), the caption, the filter row shown or hidden, the filter back to
    /// "None". The ratio box keeps its state from one use to the next.
    void Prepare(int width, int height, const QString& caption, bool showFilter);
    /// The boxes as numbers; 0 for a box that does not hold one.
    int NewWidth() const;
    int NewHeight() const;
    /// 0 "None" to 6 "Mitchell".
    int FilterIndex() const;

    void Edit1Change();
    void Edit2Change();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QLabel* FilterLabel;
    QComboBox* ComboBox1;
    QPushButton* OkBut;
    QPushButton* CancelBut;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_width = 0;
    int m_height = 0;
    bool m_guard = false;
};

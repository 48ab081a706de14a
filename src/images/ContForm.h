#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class TModifierView;

/// The modifier's contrast dialog (`ContForm`, "Change Contrast"): the value steps between
/// -100 and 100 while the preview ContPic shows the unchanged picture with the current
/// value applied once. The modifier applies the value to its own image when it is accepted.
class TContForm : public QDialog {
    Q_OBJECT
public:
    explicit TContForm(QWidget* parent = nullptr);

    /// Readies the dialog: value 0, the preview a copy of `working` at the fit zoom.
    void Prepare(const QImage& working);
    int Value() const;
    /// Changes the value by `amount` within -100 to 100 ("+10", "+1", "-1", "-10").
    void Step(int amount);

    /// The picture the preview shows now.
    const QImage& Preview() const;

    TModifierView* ContPic;
    QSlider* ContBar;
    QLabel* SetPanel;
    QProgressBar* PBar;
    QPushButton* Up10But;
    QPushButton* Up1But;
    QPushButton* Down1But;
    QPushButton* Down10But;
    QPushButton* OKBut;
    QPushButton* CancelBut;

    void done(int result) override;

private:
    void ContBarChange();

    QImage m_unchanged; ///< the preview's undo image
    bool m_firstChange = true;
};

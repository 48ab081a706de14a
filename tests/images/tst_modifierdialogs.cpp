// The modifier's size dialog and contrast dialog on their own.

#include "images/ContForm.h"
#include "images/ImageOps.h"
#include "images/ModifierView.h"
#include "images/PicResizeDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// A 64 x 48 ramp with blue fixed at 128, used both as the dialog's input and, through Contrast, to
// build the expected preview.
QImage Gradient() {
    QImage image(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return image;
}

} // namespace

class TestModifierDialogs : public QObject {
    Q_OBJECT
private slots:
    void sizeDialogControls() {
        TPicResizeDlg dialog;
        QCOMPARE(dialog.objectName(), "PicResizeDlg");
        QCOMPARE(dialog.CheckBox1->text(), "Maintain aspect ratio");
        QVERIFY(dialog.CheckBox1->isChecked());
        QStringList filters;
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            filters.append(dialog.ComboBox1->itemText(i));
        QCOMPARE(filters, QStringList({"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3",
                                       "Mitchell"}));
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels.append(label->text());
        // Each label text is checked only for presence, so order and any extra labels do not
        // matter.
        for (const char* text : {"Width", "pixels     x     Height", "pixels", "Filter"})
            QVERIFY2(labels.contains(text), text);
        QCOMPARE(dialog.OkBut->text(), "Ok");
        QCOMPARE(dialog.CancelBut->text(), "Cancel");
    }

    void sizeDialogOpensWithTheSize() {
        TPicResizeDlg dialog;
        dialog.Prepare(640, 480, "Resample image", true);
        QCOMPARE(dialog.windowTitle(), "Resample image");
        QCOMPARE(dialog.Edit1->text(), "640");
        QCOMPARE(dialog.Edit2->text(), "480");
        QVERIFY(!dialog.ComboBox1->isHidden());
        // Picking the last filter before a second Prepare with false shows that Prepare resets the
        // filter index to 0 and hides both the combo box and its label.
        dialog.ComboBox1->setCurrentIndex(6);
        dialog.Prepare(100, 10, "Resize canvas", false);
        QCOMPARE(dialog.Edit2->text(), "10");
        QCOMPARE(dialog.FilterIndex(), 0);
        QVERIFY(dialog.ComboBox1->isHidden());
        QVERIFY(dialog.FilterLabel->isHidden());
    }

    void ratioKept_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // Typing in one box under the kept ratio rewrites the other: a width of 320 on 640 x 480
        // gives 480 * 320 / 640 = 240, and a height of 100 gives 640 * 100 / 480 = 133.3, shown as
        // 133.
        QTest::newRow("width 320") << QSize(640, 480) << 1 << "320"
                                   << "320"
                                   << "240";
        QTest::newRow("height 100") << QSize(640, 480) << 2 << "100"
                                    << "133"
                                    << "100";
        // On a 2 x 1 picture a width of 3 gives a height of 1.5 and a width of 5 gives 2.5; both
        // are expected as 2, so halves round to the even neighbour.
        QTest::newRow("1.5 to even") << QSize(2, 1) << 1 << "3"
                                     << "3"
                                     << "2";
        QTest::newRow("2.5 to even") << QSize(2, 1) << 1 << "5"
                                     << "5"
                                     << "2";
        // An empty width counts as zero, so the height follows to 0 while the width box stays
        // empty.
        QTest::newRow("cleared width") << QSize(640, 480) << 1 << ""
                                       << ""
                                       << "0";
    }

    void ratioKept() {
        QFETCH(QSize, picture);
        QFETCH(int, box);
        QFETCH(QString, typed);
        TPicResizeDlg dialog;
        dialog.Prepare(picture.width(), picture.height(), "Resample image", true);
        (box == 1 ? dialog.Edit1 : dialog.Edit2)->setText(typed);
        // The value goes in through setText into the box the row names, and both boxes are then
        // read back against the row's width and height columns.
        QTEST(dialog.Edit1->text(), "width");
        QTEST(dialog.Edit2->text(), "height");
    }

    void boxesIndependentWithoutTheRatio() {
        TPicResizeDlg dialog;
        dialog.CheckBox1->setChecked(false);
        dialog.Prepare(640, 480, "Resize canvas", false);
        dialog.Edit1->setText("10");
        QCOMPARE(dialog.Edit2->text(), "480");
        // A non-numeric height leaves the width alone and reads back as 0 from NewHeight.
        dialog.Edit2->setText("abc");
        QCOMPARE(dialog.Edit1->text(), "10");
        QCOMPARE(dialog.NewWidth(), 10);
        QCOMPARE(dialog.NewHeight(), 0);
        // The box keeps its state to the next use.
        dialog.Prepare(5, 5, "Resize canvas", false);
        QVERIFY(!dialog.CheckBox1->isChecked());
    }

    void contrastControls() {
        TContForm dialog;
        QCOMPARE(dialog.windowTitle(), "Change Contrast");
        QCOMPARE(dialog.ContPic->size(), QSize(180, 180));
        const struct {
            QPushButton* button;
            const char* caption;
            const char* hint;
        } rows[] = {{dialog.Up10But, "+10", "Increase contrast by ten increments"},
                    {dialog.Up1But, "+1", "Increase contrast by one increment"},
                    {dialog.Down1But, "-1", "Decrease contrast by one increment"},
                    {dialog.Down10But, "-10", "Decrease contrast by ten increments"}};
        for (const auto& row : rows) {
            QCOMPARE(row.button->text(), QString(row.caption));
            QCOMPARE(row.button->toolTip(), QString(row.hint));
        }
        QCOMPARE(dialog.OKBut->text(), "OK");
        QCOMPARE(dialog.CancelBut->text(), "Cancel");
    }

    void contrastStepsStayInRange() {
        TContForm dialog;
        dialog.Prepare(Gradient());
        QCOMPARE(dialog.SetPanel->text(), "0");
        // Eleven steps of +10 would reach 110, so the value stops at 100 and the panel shows the
        // same.
        for (int i = 0; i < 11; ++i)
            dialog.Up10But->click();
        QCOMPARE(dialog.Value(), 100);
        QCOMPARE(dialog.SetPanel->text(), "100");
        dialog.Prepare(Gradient());
        QCOMPARE(dialog.Value(), 0);
        // From 0, nine steps of -10 and five of -1 give -95; one more -10 would be -105 and stops
        // at -100.
        for (int i = 0; i < 9; ++i)
            dialog.Down10But->click();
        for (int i = 0; i < 5; ++i)
            dialog.Down1But->click();
        QCOMPARE(dialog.Value(), -95);
        dialog.Down10But->click();
        QCOMPARE(dialog.Value(), -100);
        QCOMPARE(dialog.SetPanel->text(), "-100");
    }

    void previewShowsTheValueAppliedOnce() {
        TContForm dialog;
        dialog.Prepare(Gradient());
        // The preview starts at the fit zoom of its 180 x 180 view.
        QVERIFY(dialog.ContPic->zoom() > 100);
        // Going up to 20 and back down to 10 gives the same preview as the first step, so the
        // preview is the original image with the current value applied once, not the steps
        // stacked; Contrast with 10 on a fresh Gradient gives the expected pixels.
        dialog.Up10But->click();
        const QImage once = dialog.Preview();
        dialog.Up10But->click();
        dialog.Down10But->click();
        QCOMPARE(dialog.Preview(), once);
        QImage expected = Gradient();
        Contrast(expected, 10, QRect());
        QCOMPARE(once, expected);
        QVERIFY(once != Gradient());
        // The progress bar reads 100 once a preview has been made.
        QCOMPARE(dialog.PBar->value(), 100);
        // Closing sets the indicator back and empties the preview.
        dialog.CancelBut->click();
        QCOMPARE(dialog.PBar->value(), 0);
        QVERIFY(dialog.Preview().isNull());
    }
};

QTEST_MAIN(TestModifierDialogs)
#include "tst_modifierdialogs.moc"

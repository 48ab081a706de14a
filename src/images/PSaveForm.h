#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenuBar;
class QSlider;
class QToolButton;
class TBannerMenu;
class TContForm;
class TModifierView;
class TPicResizeDlg;
class TProgressBar3D;
class TStatusPanels;

/// The picture modifier ("Modifier", instance `PSaveForm`): a non-modal window that edits
/// its own 24-bit copy of the image page's picture (flip, mirror, resample, canvas size,
/// grey scale, negative, contrast, clear, selection with copy, cut and paste, one level of
/// undo, zoom) and saves it as BMP, PCX, JPEG or GIF. It owns its size dialog PicResizeDlg
/// and contrast dialog ContForm. Closing only hides it.
class TPSaveForm : public QWidget {
    Q_OBJECT
public:
    explicit TPSaveForm(QWidget* parent = nullptr);
    ~TPSaveForm() override;

    /// The hand-over from the image page: the picture becomes the working image (24 bits),
    /// the zoom follows the window-size rule, the status shows its size and `fileName`, and
    /// the window shows. The undo image and undo button stay as they were. `rawSource` is
    /// the bytes of the picture's file: a save under its name, or into its folder, as a
    /// dialog shows them writes to those bytes.
    void OpenImage(const QImage& picture, const QString& fileName,
                   const QByteArray& rawSource = {});
    /// The working image.
    const QImage& WorkingImage() const;

    /// Refreshes the enabled states from the image, the selection and the clipboard.
    void ModButSort();
    /// Applies the zoom box's text to the view and the zoom buttons.
    void ComboBox1Change();
    /// The window-size rule: "100" when the image fits the view at 100 %, else "Fit".
    void ZoomToWindow();
    /// Contrast by `value` on the selection (or the whole image), stored for undo first.
    void ApplyContrast(int value);

    void PicCopyButClick();
    void PicCutButClick();
    void PicPasteButClick();
    void PicPasteFitButClick();
    void UndoPicButClick();
    void UnSelectButClick();
    void ZoomUpButClick();
    void ZoomDownButClick();
    void ZoomActualButClick();
    void ZoomFitButClick();
    void ExitButClick();
    void FlipVButClick();
    void FlipHButClick();
    void PicResampleButClick();
    void PicResizeButClick();
    void PicGrayButClick();
    void PicNegButClick();
    void PicContButClick();
    void PicClearButClick();
    void BMPButClick();
    void PCXButClick();
    void JPGButClick();
    void GifButClick();
    void ImageEnMouseUp();

    QMenuBar* MainMenu;
    TBannerMenu* PicFileMenu;
    TBannerMenu* PicEditMenu;
    TBannerMenu* PicModifyMenu;
    QAction* SaveasBMP1;
    QAction* SaveasPCX1;
    QAction* SaveasJPG1;
    QAction* SaveasGIF1;
    QAction* Close1;
    QAction* Undo1;
    QAction* Deselect1;
    QAction* Copy1;
    QAction* Cut1;
    QAction* Paste1;
    QAction* PasteToArea1;
    QAction* Flip1;
    QAction* Mirror1;
    QAction* Resample1;
    QAction* Resize1;
    QAction* Grayscale1;
    QAction* Negative1;
    QAction* Contrast1;
    QAction* Clear1;

    QToolButton* PicCopyBut;
    QToolButton* PicCutBut;
    QToolButton* PicPasteBut;
    QToolButton* PicPasteFitBut;
    QToolButton* UndoPicBut;
    QToolButton* UnSelectBut;
    QToolButton* ZoomUpBut;
    QToolButton* ZoomDownBut;
    QToolButton* ZoomActualBut;
    QToolButton* ZoomFitBut;
    QComboBox* ComboBox1;
    QToolButton* ExitBut;
    QToolButton* FlipVBut;
    QToolButton* FlipHBut;
    QToolButton* PicResampleBut;
    QToolButton* PicResizeBut;
    QToolButton* PicGrayBut;
    QToolButton* PicNegBut;
    QToolButton* PicContBut;
    QToolButton* PicClearBut;
    QToolButton* BMPBut;
    QToolButton* PCXBut;
    QToolButton* JPGBut;
    QSlider* TrackBar1;
    QLabel* QualityLabel;
    QToolButton* GifBut;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    TModifierView* ImageEn;
    TStatusPanels* StatInf;
    TStatusPanels* StatPic;
    TProgressBar3D* ProgBarPic;

    TPicResizeDlg* PicResizeDlg;
    TContForm* ContForm;

Q_SIGNALS:
    /// A save command ended without a write error (also when its dialog was cancelled,
    /// then with an empty path): the file list should re-read.
    void pictureSaved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar(QWidget* bar);
    void buildSideColumn(QWidget* column);
    void buildSaveGroup(QWidget* group);
    void buildMenus();
    void connectCommands();
    /// Stores the undo image, runs `change` on the working image, shows the result and
    /// enables undo.
    void modify(const std::function<void(QImage&)>& change);
    /// The size texts of StatInf panels 0 and 1.
    void showSize();
    /// Puts a number or "Fit" into the zoom box and applies it.
    void setZoomText(const QString& text);
    /// The clipboard's picture; null when it holds none.
    static QImage clipboardPicture();
    /// The resample and canvas-size commands around the size dialog.
    void resizeCommand(bool resample);
    /// One save command: the file dialog, then the writer.
    void save(const QString& filter, const QString& suffix,
              const std::function<bool(const QImage&, const QByteArray&, QString*)>& write);
    /// The closing question; true when the window may close.
    bool finished();

    QImage m_undo;
    QByteArray m_rawSource;
};

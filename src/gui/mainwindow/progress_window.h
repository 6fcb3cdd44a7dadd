#pragma once
// The progress window "Verlauf" of the calculation and of other long operations: a small fixed
// window with the progress text Label1, the frame "rahmen", the bar "fuellung" inside it and the
// cancel button "Abbrechen". Controls sit at their twip rectangles (15 twips = 1 px at 96 dpi).
// ProgressWindowService implements calc::ProgressService on it: it loads and unloads the window,
// turns the share an operation reports into the bar's width and place in the frame and, while the
// program is busy, lets only the window's own input through.
#include "calc/progress_service.h"
#include "gui/kit/shapes.h"
#include "gui/kit/twips.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace mainwindow {

class Verlauf : public QWidget {
public:
    explicit Verlauf(QWidget* owner = nullptr);

    // The caption as the program set it; the title bar shows carriage returns as blanks.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    QLabel* Label1;
    kit::RectangleShape* rahmen;
    kit::RectangleShape* fuellung;
    QPushButton* Abbrechen;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString caption_;
};

// Window size of "Verlauf" (twips).
inline constexpr int kVerlaufBreite = 4860;
inline constexpr int kVerlaufHoehe = 1464;
// Design place of the frame "rahmen" in it (twips).
inline constexpr float kRahmenLeft = 480.0f;
inline constexpr float kRahmenWidth = 3930.0f;

// True once for a window whose close was held back while the program was busy; the caller
// closes it now that the run has ended.
bool takeHeldBackClose(QWidget* window);

class ProgressWindowService : public calc::ProgressService {
public:
    // The window is centred on `owner` (the main window) and stays above it.
    explicit ProgressWindowService(QWidget* owner = nullptr);
    ~ProgressWindowService() override;

    void load() override;
    void show() override;
    void unload() override;
    void setCaption(const QString& caption) override;
    void setLabel(const QString& text) override;
    // Frame and bar shown or hidden together.
    void setCounted(bool counted) override;
    // The bar at the frame's left edge, as wide as the frame's width / total × done (twips, a
    // 32-bit float); empty for a total of 0 or less.
    void setDone(double done, double total) override;
    // The button "Abbrechen" shown or hidden.
    void setCancellable(bool cancellable) override;
    void processEvents() override;

    // The loaded window, or nullptr.
    Verlauf* window() const { return window_.data(); }

private:
    Verlauf& loaded();
    QPointer<QWidget> owner_;
    QPointer<Verlauf> window_; // owned; also deleted with its owner
    bool placed_ = false;
    bool pumped_ = false; // events were let through before, lastPumpMs_ is when
    qint64 lastPumpMs_ = 0;
};

} // namespace mainwindow

#pragma once
// The screen of a test run: the offscreen platform's own, or the one ctest asks for with the
// platform's configuration file and a scale factor (SILTAVO_TEST_BILDSCHIRM="1024x768@2"),
// and the checks every window must pass on it.
#include "support/window_pictures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace screenrun {

inline const QScreen& schirm()
{
    return *QGuiApplication::primaryScreen();
}

// The name of the run for the pictures, e.g. "1024x768@2"; "offscreen" in the suite's own run.
inline QString laufName()
{
    const QString name = qEnvironmentVariable("SILTAVO_TEST_BILDSCHIRM");
    return name.isNull() ? QStringLiteral("offscreen") : name;
}

// test-output beside the build's bin folder.
inline QString ausgabeOrdner()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

inline std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
           + std::to_string(r.height());
}

// The controls a user works with or reads: buttons, text and list boxes, labels with a text.
inline bool bedienelement(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w))
        return true;
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->text().trimmed().isEmpty();
}

// A shown window lies inside the screen's available area, every control of it (its direct
// children) lies inside the window, and a label's text has the room its lines need. The window's
// picture goes to test-output as "screen_<name>_<run>.png".
inline void ganzImBildschirm(QWidget& fenster, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    const QRect frei = schirm().availableGeometry();
    EXPECT_TRUE(frei.contains(fenster.frameGeometry())) << "frame " << text(fenster.frameGeometry()) << " geometry "
                                                        << text(fenster.geometry()) << " on " << text(frei);
    for (QObject* kind : fenster.children()) {
        auto* w = qobject_cast<QWidget*>(kind);
        if (!w || w->isWindow() || w->isHidden() || !bedienelement(w))
            continue;
        EXPECT_TRUE(fenster.rect().contains(w->geometry()))
            << w->objectName().toStdString() << " " << text(w->geometry()) << " in " << text(fenster.rect());
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height() + 1) << w->objectName().toStdString();
        }
    }
    EXPECT_TRUE(testsupport::savedPictureShows(fenster, ausgabeOrdner() + QStringLiteral("/screen_") + name
                                                            + QLatin1Char('_') + laufName() + QStringLiteral(".png")));
}

// Whether a text on its background can be read: some pixels are dark (the text), and most are
// light (the background), never one solid bar.
inline bool lesbar(const QImage& bild)
{
    if (bild.isNull())
        return false;
    qsizetype dunkel = 0;
    qsizetype hell = 0;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            const int grau = qGray(bild.pixel(x, y));
            dunkel += grau < 110;
            hell += grau > 180;
        }
    }
    const qsizetype alle = qsizetype(bild.width()) * bild.height();
    return dunkel > 0 && hell > alle / 2;
}

} // namespace screenrun

#pragma once
// The screen of a test run: the offscreen platform's own, or the one ctest asks for with the
// platform's configuration file and a scale factor (SILTAVO_TEST_BILDSCHIRM="1024x768@2").
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <cstdlib>

namespace screenrun {

inline const QScreen& schirm()
{
    return *QGuiApplication::primaryScreen();
}

// The name of the run for the pictures, e.g. "1024x768@2"; "offscreen" in the suite's own run.
inline QString laufName()
{
    const char* name = std::getenv("SILTAVO_TEST_BILDSCHIRM");
    return name ? QString::fromLatin1(name) : QStringLiteral("offscreen");
}

// test-output beside the build's bin folder.
inline QString ausgabeOrdner()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

} // namespace screenrun

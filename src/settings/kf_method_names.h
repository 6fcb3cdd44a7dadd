#pragma once

// The texts the setting KfVerfahren may hold: the automatic choice and the ten kf methods.
// The calculation picks its method by these texts, the settings file and the dialogs accept
// only these, and the status bar shows them.

#include <array>

#include <QString>

namespace settings {

// The KfVerfahren text of the automatic choice.
inline const QString kKfAutomatisch = QStringLiteral("automatisch ermitteln");

// The ten methods in the order the settings list offers them after the automatic choice.
inline const std::array<QString, 10> kKfVerfahren{
    QStringLiteral("Beyer (1964)"),    QStringLiteral("Bialas / USBSC (1936)"), QStringLiteral("Casati (1959)"),
    QStringLiteral("Hazen (1892)"),    QStringLiteral("Kaubisch (1986)"),       QStringLiteral("Seelheim (1880)"),
    QStringLiteral("Seiler (1973)"),   QStringLiteral("Slichter (1899)"),       QStringLiteral("Wittmann (1980)"),
    QStringLiteral("Zieschang (1964)")};

// Each method by name.
inline const QString& kKfVerfahrenBeyer = kKfVerfahren[0];
inline const QString& kKfVerfahrenBialas = kKfVerfahren[1];
inline const QString& kKfVerfahrenCasati = kKfVerfahren[2];
inline const QString& kKfVerfahrenHazen = kKfVerfahren[3];
inline const QString& kKfVerfahrenKaubisch = kKfVerfahren[4];
inline const QString& kKfVerfahrenSeelheim = kKfVerfahren[5];
inline const QString& kKfVerfahrenSeiler = kKfVerfahren[6];
inline const QString& kKfVerfahrenSlichter = kKfVerfahren[7];
inline const QString& kKfVerfahrenWittmann = kKfVerfahren[8];
inline const QString& kKfVerfahrenZieschang = kKfVerfahren[9];

} // namespace settings

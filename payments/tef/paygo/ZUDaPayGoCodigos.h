// The numeric codes exchanged with the PayGo Web library, their names for the logs, and the
// conversions from the TEF layer's own values.
#pragma once

#include "payments/tef/ZUDaTEFEnums.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kiv::payments::tef::paygo {

// A code without a name gives the family's prefix and the number ("PWRET_-2476", "PWINFO_4").
[[nodiscard]] QString NomePWINFO(quint16 codigo);
[[nodiscard]] QString NomePWOPER(quint8 codigo);
[[nodiscard]] QString NomePWRET(qint16 codigo);
[[nodiscard]] QString NomePWCNF(quint32 codigo);
[[nodiscard]] QString NomePWDAT(quint8 codigo);
[[nodiscard]] QString NomePWVAL(quint8 codigo);
[[nodiscard]] QString NomePWTYP(quint8 codigo);
[[nodiscard]] QString NomePWDPIN(quint16 codigo);

// Every PWINFO_ code that has a name, ascending.
[[nodiscard]] QList<quint16> CodigosPWINFO();

// The code of a name, for the places that use codes by name.
[[nodiscard]] std::optional<quint16> CodigoPWINFO(QStringView nome);
[[nodiscard]] std::optional<quint8> CodigoPWOPER(QStringView nome);
[[nodiscard]] std::optional<qint16> CodigoPWRET(QStringView nome);

// The confirmation statuses.
inline constexpr quint32 PWCNF_CNF_AUTO = 0x121;
inline constexpr quint32 PWCNF_CNF_MANU_AUT = 0x3221;
inline constexpr quint32 PWCNF_REV_MANU_AUT = 0x3231;
inline constexpr quint32 PWCNF_REV_PRN_AUT = 0x13131;
inline constexpr quint32 PWCNF_REV_DISP_AUT = 0x23131;
inline constexpr quint32 PWCNF_REV_COMM_AUT = 0x33131;
inline constexpr quint32 PWCNF_REV_ABORT = 0x43131;
inline constexpr quint32 PWCNF_REV_OTHER_AUT = 0x73131;
inline constexpr quint32 PWCNF_REV_PWR_AUT = 0x83131;
inline constexpr quint32 PWCNF_REV_FISC_AUT = 0x93131;

// The 8-bit currency of a response: 986 is 0, 840 is 1, 978 is 2, any other its low byte.
[[nodiscard]] quint8 MoedaDeCodigoISO4217(quint16 codigo);
[[nodiscard]] quint32 StatusParaPWCNF(TZUDaTEFStatusTransacao status);
[[nodiscard]] quint8 OperacaoParaPWOPER(TZUDaTEFOperacao operacao);
// "60=3" gives 60 and 3; false without "=" or with nothing before it.
[[nodiscard]] bool SepararChaveValor(const QString& texto, QString& chave, QString& valor);

} // namespace kiv::payments::tef::paygo

// Setter rules the PIX records share: documents, keys, txids, amounts of days.
#pragma once

#include "payments/pix/TZUDaPIXSchema.h"

namespace kiv::payments::pix::regras {

// Tables of members join by concatenation: a derived class writes its base's keys first.
std::vector<MemberDef> operator+(std::vector<MemberDef> a, const std::vector<MemberDef>& b);

QString alfanumericoMaiusculo(const QString& v);
void exigir(const QString& mensagem);
QString regraCpf(const QString& v, bool);
QString regraCnpj(const QString& v, bool);
QString regraEmail(const QString& v, bool);
QString regraUf(const QString& v, bool);
QString regraCep(const QString& v, bool);
QString regraChave(const QString& v, bool);
// Trimmed; with IsBacen a non-empty one must have 26 to 35 characters (1 to 35 for the Curta forms).
QString regraTxId(const QString& v, bool isBacen);
QString regraTxIdCurta(const QString& v, bool isBacen);
// "***" clears the txid of a received payment without a check.
QString regraTxIdPix(const QString& v, bool isBacen);
QString regraEndToEnd(const QString& v, bool isBacen);
QString aparado(const QString& v, bool);
qint64 regraRevisao(qint64 v);
qint64 regraIspb(qint64 v);

} // namespace kiv::payments::pix::regras

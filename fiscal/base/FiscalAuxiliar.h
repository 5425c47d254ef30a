// Small routines of the older document layer.
#pragma once

#include <QString>
#include <QVariant>

namespace kiv::fiscal {

QString CodigoUFToSiglaUF(int codigo);
bool ValidarCodigoUFAuxiliar(int codigo);
// Escapes and cleans a field's content for the older text generator.
QString TratarConteudoXml(bool removerEspacos, const QString& texto, bool removerAcentos,
                          const QString& separador, bool substituirQuebras);
QVariant EscolherValor(bool flag, const QVariant& primeiro, const QVariant& segundo);
QString FormatarInteiroComZeros(qint64 valor, int largura);
bool CNPJValidoAuxiliar(const QString& texto);
bool CPFValidoAuxiliar(const QString& texto);
bool SomenteDigitos(const QString& texto);
// Position from 1 of the first occurrence at or after `inicio`; 0 when none.
int PosicaoAPartirDe(const QString& procurado, const QString& texto, int inicio);
// The machine's current offset from UTC, as "-03:00".
QString TimeZoneDoSistema();

} // namespace kiv::fiscal

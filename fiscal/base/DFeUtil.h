// Access key of the fiscal documents, signature text routines and the hash of the CSRT.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QDateTime>
#include <QString>

class QIODevice;

namespace kiv::fiscal {

QString GerarChaveAcesso(int AUF, const QDateTime& ADataEmissao, const QString& ACNPJ, int ASerie, int ANumero,
                         int ATipoEmissao, int ACodigo, int AModelo = 55, int ASiteDigit = -1);
int GerarCodigoNumerico(int numeroDoc, int tamanho = 8);
bool CodigoNumericoValido(int codigo, int numeroDoc, int tamanho = 8);
bool CalcularDigitoChaveAcesso(const QString& chaveSemDigito, int& digito);
bool ValidarChaveAcesso(const QString& chave);
QString FormatarChaveAcesso(const QString& chave);
QString RemoverPrefixoChaveAcesso(const QString& texto);
int ExtrairUFChaveAcesso(const QString& chave);
QString ExtrairModeloChaveAcesso(const QString& chave);
QString ExtrairCNPJCPFChaveAcesso(const QString& chave);
int ExtrairSerieChaveAcesso(const QString& chave);
// Raises EConvertError when the model is not numeric.
int ExtrairCodigoNumericoChaveAcesso(const QString& chave);
int ExtrairTipoEmissaoChaveAcesso(const QString& chave);
int ExtrairDigitoChaveAcesso(const QString& chave);

// Empties a buffer or file before it is written again.
void EsvaziarDispositivo(QIODevice& dispositivo);

bool XmlEstaAssinado(const QString& xml);
QString MontarElementoAssinatura(const QString& URI, bool AddX509Data, const QString& IdSignature,
                                 TSSLDgst Digest, const QString& IdSignatureValue, bool C14NExclusiva);
// Raises ZADOdUVuDuriduvor when the value has no opening or closing double quote.
QString ExtrairURIAssinatura(const QString& xml, const QString& docElement, const QString& IdAttr = QString());
QString ExtrairGrupoComNamespace(const QString& xml, const QString& grupo, const QString& namespaceURI);
QString CalcularHashCSRT(const QString& CSRT, const QString& chave);
// The bytes in gzip form (RFC 1952), as the authorities take compressed messages. Raises EZUDaException when zlib
// fails.
QByteArray CompactarGzip(const QByteArray& dados);

} // namespace kiv::fiscal

// Checks of the layouts' coded values, document-number formatting and municipality look-ups.
#pragma once

#include <QString>

namespace kiv::fiscal {

class TZUDaIBGE;

QString FormatarNumeroDocumento(const QString& numero);
QString FormatarNumeroNFSe(const QString& numero);
QString AjustarNumeroLogradouro(bool ajustar, const QString& numero);

// `anoAtual` 0 takes the year from the clock.
bool ValidarNRE(const QString& nre, int anoAtual = 0);
bool ValidarNDraw(const QString& nDraw, int anoAtual = 0);
bool ValidarNRECOPI(const QString& nRecopi);
bool ValidarNVE(const QString& nve);
bool ValidarAAMM(const QString& aamm);
bool ValidarItemListaServico(int item);
// 1 listed, 0 right check digit, -1 invalid.
int ValidarCodigoPais(int codigo);
bool ValidarCodigoUF(int codigo);
bool ValidarSiglaUF(const QString& sigla);
bool ValidarModeloNFReferenciada(int modelo, double versao);
bool ValidarCodigoMunicipio(int codigo);
// The corrected code, or "Codigo Invalido". Raises EConvertError on non-digits in the first six.
QString CorrigirCodigoMunicipio(const QString& codigo);
bool ValidarSUFRAMA(const QString& suframa);
bool CNPJValido(const QString& numero);
bool CPFValido(const QString& numero);
bool CNPJouCPFValido(const QString& numero);
bool IEValida(const QString& ie, const QString& uf);
bool GTINValido(const QString& gtin);
bool PrefixoGTINValido(const QString& gtin);
bool ApenasDigitos(const QString& texto);

// The process's one IBGE instance for the look-ups, created on first use. Not locked: the
// documents call the look-ups on the thread that writes them.
TZUDaIBGE& ObterIBGECompartilhado(const QString& pastaCache);
void ObterUFMunicipioPorCodigo(int codigo, QString& uf, const QString& pastaCache, QString& municipio,
                               bool gerarErro);
int ObterCodigoMunicipioPorNome(const QString& municipio, const QString& uf, const QString& pastaCache);

} // namespace kiv::fiscal

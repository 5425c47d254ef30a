// What a caller asks of an NFS-e service: query, link query, cancellation or substitution and event
// data, each readable from a section of an INI text or file.
#pragma once

#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal::nfse {

// LerFromIni: `AIniStr` is INI text when it holds "[", "]" and "=", else the name of an INI file.
// Raises "String INI informada não é válida." or "Arquivo: <name> não encontrado." (platform::IniError),
// and EZUDaException for a date that is not one. Missing keys, unknown codes and bad numbers give the
// defaults. Answers true.

class TInfConsultaNFSe {
public:
    TtpConsulta tpConsulta = TtpConsulta::tcPorNumero;
    TtpPeriodo tpPeriodo = TtpPeriodo::tpEmissao;
    TtpRetorno tpRetorno = TtpRetorno::trXml;
    QString NumeroIniNFSe;
    QString NumeroFinNFSe;
    QString SerieNFSe;
    QString NumeroLote;
    QDateTime DataInicial;
    QDateTime DataFinal;
    QString CNPJPrestador;
    QString IMPrestador;
    QString CNPJTomador;
    QString IMTomador;
    QString CNPJInter;
    QString IMInter;
    QString RazaoInter;
    QString CadEconomico;
    QString CodServ;
    QString CodVerificacao;
    QString ChaveNFSe;
    int Pagina = 1;
    QString NumeroRps;
    QDateTime DataRecibo;

    bool LerFromIni(const QString& AIniStr); // section "ConsultarNFSe"
};

class TInfConsultaLinkNFSe {
public:
    QDateTime Competencia;
    QDateTime DtEmissao;
    QString NumeroNFSe;
    QString SerieNFSe;
    int NumeroRps = 0;
    QString SerieRps;
    QString TipoRps;
    int Pagina = 0; // 0 here, where a query starts at page 1
    QString CnpjCpfToma;

    bool LerFromIni(const QString& AIniStr); // section "ConsultarLinkNFSe"
};

class TInfCancelamento {
public:
    QString NumeroNFSe;
    QString SerieNFSe;
    QString ChaveNFSe;
    QDateTime DataEmissaoNFSe;
    QString CodCancelamento;
    QString MotCancelamento;
    QString NumeroLote;
    int NumeroRps = 0;
    QString SerieRps;
    platform::Decimal ValorNFSe;
    QString CodVerificacao;
    QString email;
    QString NumeroNFSeSubst;
    QString SerieNFSeSubst;
    QString CodServ;
    int CodMunicipio = 0;
    QString CNPJCPFTomador;

    bool LerFromIni(const QString& AIniStr); // section "CancelarNFSe"
};

class TpedRegEvento {
public:
    QString ID;
    int tpAmb = 0;
    QString verAplic;
    QDateTime dhEvento;
    QString chNFSe;
    int nPedRegEvento = 0;
    TtpEvento tpEvento = TtpEvento::teCancelamento;
    int cMotivo = 0;
    QString xMotivo;
    QString chSubstituta;
};

class TInfEvento {
public:
    QString ID; // filled by the readers only
    QString verAplic;
    int ambGer = 0;
    int nSeqEvento = 0;
    QDateTime dhProc;
    QString nDFe;
    TpedRegEvento pedRegEvento;

    // Section "Evento", into pedRegEvento only.
    bool LerFromIni(const QString& AIniStr);
};

} // namespace kiv::fiscal::nfse

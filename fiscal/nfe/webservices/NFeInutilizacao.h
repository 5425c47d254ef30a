// Messages of the number-range voiding: the request (inutNFe) and the reply (retInutNFe), and the reading of a
// saved voiding file (procInutNFe or a bare signed inutNFe) for the voiding report.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TSignature.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kiv::fiscal::nfe {

class TRetInutNFe {
public:
    QString versao;
    QString Id;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QDateTime dhRecbto;
    QString nProt;
    QString XmlRetorno;
    // Never raises: an unreadable text gives false.
    bool LerXml();
};

class TinutNFe {
public:
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString Versao;
    QString ID;
    TSignature signature;
    TRetInutNFe RetInutNFe;
    QString XML;

    // Computes ID and writes the request (unsigned); `ano` above 2000 becomes its last two digits.
    QString GerarXML();
    [[nodiscard]] QString ObterNomeArquivo() const;
    // A saved voiding file; file errors raise.
    bool LerXML(const QString& CaminhoArquivo);
    // False only when the text cannot be read.
    bool LerXMLFromString(const QString& AXML);

    // Why the range cannot be sent as the authority's layout allows it (series 0 to 999, numbers 1 to 999999999,
    // the first not above the last, a year of two digits or 2000 to 2099, a justification of at most 255
    // characters); none when it can. Checked before anything is signed.
    [[nodiscard]] static std::optional<QString> RecusaFaixa(int ano, int serie, int nIni, int nFin,
                                                            const QString& xJust);

    // "ID", UF, year, issuer, model, series, first and last number.
    [[nodiscard]] static QString GerarID(int cUF, int ano, const QString& cnpj, int modelo, int serie, int nIni,
                                         int nFin);
};

} // namespace kiv::fiscal::nfe

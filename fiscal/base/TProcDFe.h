// The authorisation group of a fiscal document: the signed document joined with its authority's protocol into one
// text (mdfeProc and its kin), for any family that gives its version, namespace and tags at creation.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TTimeZoneConf.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal {

struct TProtDFe;

class TProcDFe {
public:
    // `ANameSpace` is the whole attribute text (xmlns="..."); `AtagGrupo` the wrapper ("mdfeProc"), `AtagDFe` the
    // document element and the family suffix of the protocol's tags ("MDFe").
    TProcDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupo, const QString& AtagDFe);

    QString PathDFe;
    QString PathRetConsReciDFe;
    QString PathRetConsSitDFe;
    QString Id;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString verAplic;
    QString chDFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    QString XML_DFe;
    QString XML_prot;

    // Offsets written in a protocol built from the fields; without a setting, the machine's.
    void setTimeZoneConf(const TTimeZoneConf* conf) { m_fuso = conf; }

    // Every field above; the creation texts stay.
    void Assign(const TProcDFe& Source);
    // The fields of a protocol as a reply read it; the document's texts stay.
    void AssignProtocolo(const TProtDFe& prot);
    // The joined text, or empty when the document or the protocol is missing. With both texts empty they are first
    // loaded from PathDFe and one of the reply files (or the protocol is built from the fields): a named file that
    // does not exist raises "Arquivo não encontrado", a document without a key raises
    // "Numero da chave da DFe:Nenhum valor informado".
    [[nodiscard]] QString GerarXML();

    [[nodiscard]] const QString& Versao() const { return pVersao; }
    [[nodiscard]] const QString& NameSpace() const { return pNameSpace; }
    [[nodiscard]] const QString& TagGrupo() const { return ptagGrupo; }
    [[nodiscard]] const QString& TagDFe() const { return ptagDFe; }

private:
    void carregarDeArquivos();
    QString protocoloDoRecibo();
    QString protocoloDaConsulta();
    QString protocoloDosCampos() const;

    QString pVersao;
    QString pNameSpace;
    QString ptagGrupo;
    QString ptagDFe;
    const TTimeZoneConf* m_fuso = nullptr;
};

} // namespace kiv::fiscal

// Messages of the national DF-e distribution service, shared by the document families: the request (distDFeInt)
// and the reply (retDistDFeInt) whose compressed documents (docZip) are unpacked and classified.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kiv::fiscal {
class TZUDaDFe;
}

namespace kiv::fiscal {

using platform::Decimal;

// An NSU as the request writes it: fifteen digits, zero-padded; anything that is not a number of
// at most fifteen digits asks from zero.
QString nsuDeQuinzeDigitos(const QString& nsu);

// A docZip body: Base64, then gzip, zlib, raw deflate or the first entry of a ZIP archive. Empty when the
// data cannot be decoded or the document would pass `limite` bytes (a small packet must not become gigabytes).
std::optional<QByteArray> descompactarDocZip(const QByteArray& base64, qsizetype limite);
inline constexpr qsizetype kLimiteDocZip = 16 * 1024 * 1024;
// All documents of one reply together (the national service sends up to 50 per page).
inline constexpr qsizetype kLimiteLoteDistribuicao = 128 * 1024 * 1024;

class TDistDFeInt {
public:
    TDistDFeInt(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
                const QString& AtagconsChDFe, const QString& AtagchDFe, bool AGerarcUFAutor);

    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    int cUFAutor = 0;
    QString CNPJCPF;  // normalised in place by GerarXML
    QString ultNSU;
    QString NSU;
    QString Chave;

    QString GerarXML();
    [[nodiscard]] static QString ObterNomeArquivo();

private:
    QString pVersao;
    QString pNameSpace;
    QString ptagGrupoMsg;
    QString ptagconsChDFe;
    QString ptagchDFe;
    bool pGerarcUFAutor = false;
};

struct TresDFe {
    QString chDFe;
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QDateTime dhEmi;
    TTipoNFe tpNF = TTipoNFe::tnEntrada;
    Decimal vNF;
    QString digVal;
    QDateTime dhRecbto;
    QString nProt;
    TSituacaoDFe cSitDFe = TSituacaoDFe::snAutorizado;
};

struct TresEvento {
    int cOrgao = 0;
    QString CNPJCPF;
    QString chDFe;
    QDateTime dhEvento;
    TZUDaTipoEvento tpEvento = TZUDaTipoEvento::teNaoMapeado;
    qint8 nSeqEvento = 0;
    QString xEvento;
    QDateTime dhRecbto;
    QString nProt;
};

struct TDetEventoCTe {
    QString chCTe;
    TModal modal = TModal::mdRodoviario;
    QDateTime dhEmi;
    QString nProt;
    QDateTime dhRecbto;
};

struct TDetEventoEmit {
    QString CNPJ;
    QString IE;
    QString xNome;
};

struct TitensAverbadosCollectionItem {
    QDateTime dhEmbarque;
    QDateTime dhAverbacao;
    QString nDue;
    int nItem = 0;
    int nItemDue = 0;
    double qItem = 0;
    int motAlteracao = 0;
};

struct TprocEvento_DetEvento {
    QString versao;
    QString descEvento;
    QString nProt;
    QString xJust;
    QString xCorrecao;
    int tpAutor = 0;
    QString verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    QList<TitensAverbadosCollectionItem> itensAverbados;
};

struct TprocEvento_RetInfEvento {
    QString Id;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chDFe;
    TZUDaTipoEvento tpEvento = TZUDaTipoEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
};

struct TprocEvento {
    QString Id;
    int cOrgao = 0;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString CNPJ;
    QString chDFe;
    QDateTime dhEvento;
    TZUDaTipoEvento tpEvento = TZUDaTipoEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
    QString NSU;
    TSchemaDFe schema = TSchemaDFe::schresNFe;
    QString InfZip;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    QString XML;
    QString NomeArq;
};

class TRetDistDFeInt {
public:
    // The owner's file settings name the download folders; it must outlive the reader.
    TRetDistDFeInt(TZUDaDFe* AOwner, const QString& AtpDFe);

    QString versao;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    QString ultNSU;
    QString maxNSU;
    QList<TdocZipCollectionItem> docZip;
    QString XML;
    QString XmlRetorno;
    qsizetype limiteDocumento = kLimiteDocZip;
    qsizetype limiteLote = kLimiteLoteDistribuicao;

    // Never raises: a failure gives false with what was read before kept.
    bool LerXml();
    // The reply as the distribution calls log it.
    [[nodiscard]] QString TextoLog() const;
    bool LerXMLFromFile(const QString& CaminhoArquivo, const QString& AtpDFe);
    void CarregarArquivo(const QString& CaminhoArquivo);
    // Folder and file name of a document; a name only comes from a key or id fit for a file name.
    QString GerarPathDistribuicao(const TdocZipCollectionItem& AItem) const;
    [[nodiscard]] QString GerarNomeArquivo(const TdocZipCollectionItem& AItem) const;

private:
    void lerDocumento(const QByteArray& doc, TdocZipCollectionItem& item);
    TZUDaDFe* FOwner;
    QString ptpDFe;
};

} // namespace kiv::fiscal

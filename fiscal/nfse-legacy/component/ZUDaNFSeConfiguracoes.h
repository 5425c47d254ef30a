// Settings of the older NFS-e component: the municipality's provider and every parameter of that provider,
// read from "Cidades.ini" and the provider's own file in the INI folder; the issuer's web access (from the
// protected settings, never written to a document) and its data; the NFS-e folders.
#pragma once

#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/nfse-legacy/pnfsCidades.h"

#include <QDate>
#include <QList>

namespace kiv::fiscal::nfselegado {

// One byte per value, numbered from 0 in the order written, so inserting a name in the middle
// shifts the number of the ones after it.
enum class TStatusZUDaNFSe : std::uint8_t {
    stNFSeIdle, stNFSeRecepcao, stNFSeConsulta, stNFSeConsultaSituacao, stNFSeCancelamento, stNFSeEmail,
    stNFSeAguardaProcesso, stNFSeSubstituicao, stNFSeAbrirSessao, stNFSeFecharSessao, stNFSeEnvioWebService
};

struct TConfigGeral {
    QString VersaoSoap, Prefixo2, Prefixo3, Prefixo4, Identificador, QuebradeLinha, RetornoNFSe, ProLinkNFSe,
        HomLinkNFSe, DadosSenha;
    bool UseCertificateHTTP = false;
};
// The same kind of pair as the Hom and Pro halves of TConfigURL: one text for each environment.
struct TConfigNameSpace {
    QString Producao, Homologacao;
};
// The in-class defaults matter in this struct and the ones below: without them a locally created
// struct would hold indeterminate bools. A flag that nobody sets reads as false.
struct TConfigAssinar {
    bool RPS = false, Lote = false, URI = false, ConsSit = false, ConsLote = false, ConsNFSeRps = false,
         ConsNFSe = false, Cancelar = false, RpsGerar = false, LoteGerar = false, SubstituirRps = false,
         Substituir = false, AbrirSessao = false, FecharSessao = false, ConsURL = false;
};
// CabecalhoStr and DadosStr occur here once for the whole provider and again in TParamEnvelope for
// a single service; setting one does not touch the other.
struct TConfigXML {
    QString Layout, VersaoDados, VersaoXML, NameSpace;
    bool CabecalhoStr = false, DadosStr = false;
    QString VersaoAtrib;
};
struct TConfigSchemas {
    bool Validar = false;
    QString DefTipos, Cabecalho, ServicoTeste, ServicoEnviar, ServicoConSit, ServicoConLot, ServicoConRps,
        ServicoConSeqRps, ServicoConNfse, ServicoCancelar, ServicoGerar, ServicoEnviarSincrono, ServicoSubstituir,
        ServicoAbrirSessao, ServicoFecharSessao, ServicoConURL;
};
// ConSeqRps has a schema in TConfigSchemas and an address in TConfigURL but no action here, nor an
// entry in TConfigEnvelope or TConfigGrupoMsgRet. The groups therefore cannot be walked in
// parallel by position; match them by field name.
struct TConfigSoapAction {
    QString Teste, Recepcionar, ConsSit, ConsLote, ConsNFSeRps, ConsNFSe, Cancelar, Gerar, RecSincrono, Substituir,
        AbrirSessao, FecharSessao, ConsURL;
};
// Both halves name the same thirteen services, but not in the same order: the third field is
// HomConsultaNFSeRPS in the first and ProConsultaSeqRPS in the second. Assign by name; a
// positional initialiser copied from one half to the other would cross three addresses.
struct TConfigURL {
    QString HomRecepcaoLoteRPS, HomConsultaLoteRPS, HomConsultaNFSeRPS, HomConsultaSitLoteRPS, HomConsultaSeqRPS,
        HomConsultaNFSe, HomCancelaNFSe, HomGerarNFSe, HomRecepcaoSincrono, HomSubstituiNFSe, HomAbrirSessao,
        HomFecharSessao, HomConsultaURL;
    QString ProRecepcaoLoteRPS, ProConsultaLoteRPS, ProConsultaSeqRPS, ProConsultaNFSeRPS, ProConsultaSitLoteRPS,
        ProConsultaNFSe, ProCancelaNFSe, ProGerarNFSe, ProRecepcaoSincrono, ProSubstituiNFSe, ProAbrirSessao,
        ProFecharSessao, ProConsultaURL;
};
struct TConfigGrupoMsgRet {
    QString GrupoMsg, Recepcionar, ConsSit, ConsLote, ConsNFSeRps, ConsNFSe, Cancelar, Gerar, RecSincrono,
        Substituir, AbrirSessao, FecharSessao, ConsURL;
};
struct TConfigRemover {
    bool QuebradeLinhaRetorno = false, EComercial = false, Tabulacao = false, TagQuebradeLinhaUnica = false,
         TagTransform = false;
};

struct TParamEnvelope {
    QString Envelope;
    bool IncluiEncodingCab = false, IncluiEncodingDados = false, CabecalhoStr = false, DadosStr = false;
    QString TagGrupo, TagElemento, DocElemento, InfElemento;
};

// CabecalhoMsg is held once for all services, while each service has its own TParamEnvelope, so a
// change to one service's envelope or flags leaves the others alone.
struct TConfigEnvelope {
    QString CabecalhoMsg;
    TParamEnvelope Recepcionar, Teste, ConsSit, ConsLote, ConsNFSeRps, ConsNFSe, Cancelar, Gerar, RecSincrono,
        Substituir, AbrirSessao, FecharSessao, ConsURL;
};

struct TDadosEmitente {
    QString NomeFantasia, InscricaoEstadual, Endereco, Numero, CEP, Bairro, Complemento, Municipio, UF,
        CodigoMunicipio, Telefone, Email;
};

// One name and value pair; TEmitenteConfNFSe keeps them in a list, which preserves their order and
// does not stop the same Param from occurring twice.
struct TDadosSenhaParamsCollectionItem {
    QString Param, Conteudo;
};

// The access data here come from the program's protected settings at start-up; nothing writes them out.
struct TEmitenteConfNFSe {
    // Plain strings, so a copy of this struct carries the password and the keys along with the
    // CNPJ. Keep such copies out of logs and out of anything that is saved.
    QString CNPJ, InscMun, RazSocial, WebUser, WebSenha, WebFraseSecr, WebChaveAcesso;
    QList<TDadosSenhaParamsCollectionItem> DadosSenhaParams;
    TDadosEmitente DadosEmitente;
};

class TConfiguracoesNFSe;

// The parameter groups are public and can be altered one by one, while the loaded municipality is
// private and only readable from outside. Changing a group by hand does not change the town, and
// choosing another town goes through setCodigoMunicipio.
class TGeralConfNFSe : public TGeralConf {
public:
    explicit TGeralConfNFSe(TConfiguracoes& root) : TGeralConf(root) {}
    // The parameter is the base type, so the fields added in this class can be reached only after
    // finding out that the source really is a TGeralConfNFSe.
    void Assign(const TGeralConf& de) override;

    TConfigGeral ConfigGeral;
    TConfigNameSpace ConfigNameSpace;
    TConfigAssinar ConfigAssinar;
    TConfigXML ConfigXML;
    TConfigSchemas ConfigSchemas;
    TConfigSoapAction ConfigSoapAction;
    TConfigURL ConfigURL;
    TConfigEnvelope ConfigEnvelope;
    TConfigGrupoMsgRet ConfigGrupoMsgRet;
    TConfigRemover ConfigRemover;

    // Storing a code other than 0 loads its municipality's parameters at once (SetConfigMunicipio).
    [[nodiscard]] int CodigoMunicipio() const { return m_codigoMunicipio; }
    void setCodigoMunicipio(int codigo);
    // This getter returns a copy, while the ones below return references into m_municipio. Such a
    // reference shows the new town once another is loaded; copy the value to keep the old one.
    [[nodiscard]] TnfseProvedor Provedor() const { return m_municipio.Provedor; }
    [[nodiscard]] const TConfigMunicipio& Municipio() const { return m_municipio; }
    [[nodiscard]] const QString& xProvedor() const { return m_municipio.xProvedor; }
    [[nodiscard]] const QString& xMunicipio() const { return m_municipio.xMunicipio; }
    [[nodiscard]] const QString& xUF() const { return m_municipio.xUF; }
    [[nodiscard]] const QString& xNomeURL_H() const { return m_municipio.xNomeURL_H; }
    [[nodiscard]] const QString& xNomeURL_P() const { return m_municipio.xNomeURL_P; }
    [[nodiscard]] const QString& xLinkURL_H() const { return m_municipio.xLinkURL_H; }
    [[nodiscard]] const QString& xLinkURL_P() const { return m_municipio.xLinkURL_P; }
    [[nodiscard]] const QString& Banco_H() const { return m_municipio.Banco_H; }
    [[nodiscard]] const QString& Banco_P() const { return m_municipio.Banco_P; }

    QString SenhaWeb, UserWeb, CNPJPrefeitura;
    bool ConsultaLoteAposEnvio = false;
    QString PathIniCidades, PathIniProvedor;
    TEmitenteConfNFSe Emitente;
    QString Key, Auth, RequestId;
    int Resposta = 0;

    // Reads the municipality's section of "Cidades.ini" and then its provider's file ("<provider>.ini") from
    // the INI folders (the program's folder when empty). Raises EParametroNFSe "Arquivo de Parâmetro não
    // encontrado: <file>" or "Código do Municipio [<code>] não Encontrado.".
    void SetConfigMunicipio();
    // What is still missing for the town of CodigoMunicipio to be reached, in the shop's words (empty: nothing).
    [[nodiscard]] QString ConfiguracaoFaltante() const;

private:
    // 0 stands for no municipality chosen: it is the starting value, and storing it loads nothing.
    int m_codigoMunicipio = 0;
    TConfigMunicipio m_municipio;
};

class TArquivosConfNFSe : public TArquivosConf {
public:
    explicit TArquivosConfNFSe(TConfiguracoes& root) : TArquivosConf(root) {}
    void Assign(const TArquivosConf& de) override;

    // Chooses the date that AjustarPathPDF gives to the PDF folder: true takes the note's issue
    // date, false the current day. A note issued on 31 January and printed on 2 February is filed
    // by January only when this is true.
    bool EmissaoPathNFSe = false;
    bool SalvarApenasNFSeProcessadas = false;
    QString PathGer, PathRPS, PathNFSe, PathCan;
    bool NomeLongoNFSe = false;
    bool TabServicosExt = false;

    // A default QDate is null and not valid, which lets the four getters tell a date left out from
    // a real one.
    QString GetPathGer(const QDate& data = {}, const QString& cnpj = {}, const QString& ie = {});
    QString GetPathRPS(const QDate& data = {}, const QString& cnpj = {}, const QString& ie = {});
    QString GetPathNFSe(const QDate& data = {}, const QString& cnpj = {}, const QString& ie = {});
    QString GetPathCan(const QDate& data = {}, const QString& cnpj = {}, const QString& ie = {});

private:
    QString Sub(const QString& propria, const QString& literal, const QDate& data, const QString& cnpj,
                const QString& ie);
};

class TConfiguracoesNFSe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFSe(TZUDaDFe* owner);
    // The cast is not checked at run time: the base must hold a TGeralConfNFSe, otherwise using
    // the result is undefined behaviour. The method is const but returns a mutable reference, so a
    // const TConfiguracoesNFSe still lets its settings be changed.
    [[nodiscard]] TGeralConfNFSe& Geral() const { return static_cast<TGeralConfNFSe&>(TConfiguracoes::Geral()); }
    // Rests on the same rule as Geral(): the object held by the base has to be a
    // TArquivosConfNFSe.
    [[nodiscard]] TArquivosConfNFSe& Arquivos() const
    {
        return static_cast<TArquivosConfNFSe&>(TConfiguracoes::Arquivos());
    }
};

} // namespace kiv::fiscal::nfselegado

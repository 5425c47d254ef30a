// The data part of every request of the older generation's web services: the caller fills the inputs,
// calls one operation, wraps, signs and sends the text it returns.
#pragma once

#include "fiscal/base/TGerador.h"
#include "fiscal/nfse-legacy/pnfsNFSe.h"

namespace kiv::fiscal::nfselegado {

class TNFSeG {
public:
    TNFSeG() = default;
    TNFSeG(const TNFSeG&) = delete;
    TNFSeG& operator=(const TNFSeG&) = delete;

    // The batch of RPS texts in `Notas`; `IdLote` holds the batch identifier afterwards.
    QString Gera_DadosMsgEnviarLote();
    // The cancellation of one NFS-e; empty for a provider that offers none.
    QString Gera_DadosMsgCancelarNFSe();
    // The request that turns the RPS in `Notas` into an NFS-e at once.
    QString Gera_DadosMsgGerarNFSe();
    // The batch, sent for an answer in the same call.
    QString Gera_DadosMsgEnviarSincrono();
    // The cancellation part of a substitution.
    QString Gera_DadosMsgSubstituirNFSe();
    // The situation of a batch sent earlier, by its protocol.
    QString Gera_DadosMsgConsSitLote();
    // The address at which an NFS-e can be viewed.
    QString Gera_DadosMsgConsURLNFSe();
    // The NFS-e a processed batch produced, by its protocol.
    QString Gera_DadosMsgConsLote();
    // The NFS-e an RPS became.
    QString Gera_DadosMsgConsNFSeRPS();
    // NFS-e by number, range, period, customer or intermediary.
    QString Gera_DadosMsgConsNFSe();
    // The login and logout of a provider that works in sessions; `HashIdent` carries the session to the logout.
    QString Gera_DadosMsgAbrirSessao();
    QString Gera_DadosMsgFecharSessao();

    // Digits only, whatever is given.
    void SetCNPJ(const QString& v);
    void SetCNPJTomador(const QString& v);
    void SetCNPJInter(const QString& v);
    void SetCNPJPrefeitura(const QString& v);
    [[nodiscard]] const QString& CNPJ() const { return FCNPJ; }
    [[nodiscard]] const QString& CNPJTomador() const { return FCNPJTomador; }
    [[nodiscard]] const QString& CNPJInter() const { return FCNPJInter; }
    [[nodiscard]] const QString& CNPJPrefeitura() const { return FCNPJPrefeitura; }
    [[nodiscard]] const QString& IdLote() const { return FIdLote; }
    [[nodiscard]] bool PossuiAlertas() const { return FPossuiAlertas; }

    // The entity number the Equiplano service wants for a municipality; empty for any other code.
    static QString CodMunicipioToIdEntidade(int codigoIbge);

    TGerador Gerador;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    TVersaoNFSe VersaoNFSe = TVersaoNFSe::ve100;
    QString Prefixo3;
    QString Prefixo4;
    QString Identificador;
    QString NameSpaceDad; // attribute text from the configuration: name, "=" and the quoted namespace
    QString VersaoDados;
    QString NumeroLote;
    QString IM;
    int QtdeNotas = 0;
    QString Notas; // written and signed by the caller; inserted unchanged
    bool CredenciaisNasNotas = false; // Sigep: the RPS list carries the credentials, the request writes none
    QString Protocolo;
    QString FraseSecreta;
    QString RazaoSocial;
    QString NumeroRps;
    QString SerieRps;
    QString TipoRps;
    TDataHora DataInicial = 0;
    TDataHora DataFinal = 0;
    QString NumeroNFSe;
    QString SerieNFSe;
    int Pagina = 0;
    QString IMTomador;
    QString IMInter;
    QString NomeInter;
    int CodMunicipio = 0;
    int CodMunicipioTOM = 0;
    QString CodigoCanc;
    QString MotivoCanc;
    // After Gera_DadosMsgCancelarNFSe: whether the layout took MotivoCanc into the request (many have no field).
    bool MotivoEscrito = false;
    QString VersaoXML;
    bool Transacao = false;
    QString SeriePrestacao;
    Moeda ValorTotalServicos;
    Moeda ValorTotalDeducoes;
    // Access data come from the protected settings at call time; the request the service wants carries
    // them, escaped, and the sending layer masks them in every saved copy.
    QString UserWeb;
    QString SenhaWeb;
    QString TipoTributacao;
    int QtdTributos = 0;
    Moeda ValorNota;
    Moeda AliquotaSN;
    Moeda AliquotaISS;
    Moeda ValorIss;
    Moeda ValorIssRetido;
    Moeda ValorTotalTributos;
    TDataHora DataOptanteSimples = 0;
    TnfseExigibilidadeISS ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
    TnfseRegimeEspecialTributacao RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
    TnfseSimNao OptanteSimples = TnfseSimNao::snSim;
    QString ChaveAcessoPrefeitura;
    QString CodVerificacaoRPS;
    QString AssinaturaCan;
    QString HashIdent;
    QString IdCanc;
    QString CodigoTribMun;
    QString Key;
    QString Auth;
    QString RequestId;
    int Resposta = 0;

    // Sigep's credentials block, by the text writer, each value escaped whole.
    [[nodiscard]] QString TextoCredenciais();

private:
    void PreparaAtributos();
    void Gera_CpfCnpj(const QString& cnpj, bool comGrupo, bool grupoCnpj = false);
    void Gera_KeyAuthRequestId();
    bool eh(std::initializer_list<TnfseProvedor> ps) const;
    // The end of every operation: the result, the alert flag, and the empty text for the providers that do
    // not offer it.
    QString Concluir(std::initializer_list<TnfseProvedor> semServico);

    void LotePadrao();
    void LotePrestador(bool segundaVariante);
    void LoteAgili();
    void LoteEL();
    void LoteNFSeBrasil();
    bool LoteProprio();
    void LoteDSF();
    void LoteSP();
    void LoteConam();
    void LoteAssessorPublico();
    void ListaRps(const QString& prefixo);

    void GerarPrestador(bool consultaUrl);
    void ConsultaProtocoloConam(const char* raiz);
    void ConsultaCabecalhoSP(bool comInscricao);
    void ConsultaAssessorPublico();
    void ConsultaLoteEquiplano();
    void ConsultaLotePadrao();
    void Credenciais();
    // Pieces several requests of one provider family open with.
    void AbrirCabecalhoSP();  // "Cabecalho" with the sender's CNPJ or CPF, left open
    void AbrirCabecalhoDSF(); // "Cabecalho" with the token (CTA), town and sender, left open
    void PrestadorEquiplano();
    void LoteGoverna(const QString& grupo); // the issuer's registration, file version and key, then `Notas`
    void CamposWebFisco();    // the login and the note, typed for the SOAP-encoded call
    // WebFisco takes a numeric password: one that is not is named, never sent as 0.
    void ConfereSenhaNumerica();

    void ConsultaRpsPadrao();
    void ConsultaNFSePadrao();
    void ConsultaRpsAgili();

    void CancelarPadrao();
    void CancelarAgili();
    void CancelarCuritiba();
    void CancelarAdm();
    // The bodies of the providers with layouts of their own; false for an ABRASF-style provider.
    bool CancelarProprio();
    void CancelarDSF();
    void CancelarConam();
    void CancelarSP();
    void CancelarAssessorPublico();
    void CancelarWebFisco();
    void EnvolverCancelamento();

    QString FaVersao;
    QString FaIdentificador;
    QString FaIdentificadorCanc;
    QString FaNameSpace;
    QString FCNPJ;
    QString FCNPJTomador;
    QString FCNPJInter;
    QString FCNPJPrefeitura;
    QString FIdLote;
    bool FPossuiAlertas = false;
};

} // namespace kiv::fiscal::nfselegado

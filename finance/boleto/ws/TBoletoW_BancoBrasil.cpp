#include "TBoletoW_BancoBrasil.h"

#include "TOAuth.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QUrl>

namespace kiv::finance::boleto {

namespace {

using fiscal::TZUDaTipoCampo;

const QString kEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSchema = QStringLiteral("http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd");
const QString kCobrancaProducao = QStringLiteral("https://cobranca.bb.com.br:7101/");
const QString kCobrancaHomologacao = QStringLiteral("https://cobranca.homologa.bb.com.br:7101/");
const QString kOAuthProducao = QStringLiteral("https://oauth.bb.com.br");
const QString kOAuthHomologacao = QStringLiteral("https://oauth.hm.bb.com.br");

QString dataBB(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString letrasEDigitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (c.isLetterOrNumber())
            r += c.toUpper();
    return r;
}

} // namespace

int CodigoEspecieBancoBrasil(const QString& especie)
{
    static const QStringList especies{QStringLiteral("CH"),  QStringLiteral("DM"),  QStringLiteral("DMI"), QStringLiteral("DS"),
                                      QStringLiteral("DSI"), QStringLiteral("DR"),  QStringLiteral("LC"),  QStringLiteral("NCC"),
                                      QStringLiteral("NCE"), QStringLiteral("NCI"), QStringLiteral("NCR"), QStringLiteral("NP"),
                                      QStringLiteral("NPR"), QStringLiteral("TM"),  QStringLiteral("TS"),  QStringLiteral("NS"),
                                      QStringLiteral("RC"),  QStringLiteral("FAT"), QStringLiteral("ND"),  QStringLiteral("AP"),
                                      QStringLiteral("ME"),  QStringLiteral("PC")};
    const qsizetype i = especies.indexOf(especie);
    return i >= 0 ? int(i) + 1 : especie.toInt();
}

TBoletoW_BancoBrasil::TBoletoW_BancoBrasil(TBoletoWS& ABoletoWS) : TBoletoWSSOAP(ABoletoWS)
{
    // A sandbox environment keeps no token address.
    if (FOAuth->Ambiente == TTipoAmbienteWS::tawsProducao)
        FOAuth->URL().URLProducao = kOAuthProducao;
    else
        FOAuth->URL().URLHomologacao = kOAuthHomologacao;
    FOAuth->URL().SetPathURI(QStringLiteral("/oauth/token"));
}

QString TBoletoW_BancoBrasil::DefinirAtributosEnvelope()
{
    return QStringLiteral("xmlns:soapenv=\"") + kEnvelope + QStringLiteral("\" xmlns:sch=\"") + kSchema + QLatin1Char('"');
}

void TBoletoW_BancoBrasil::DefinirServicoEAction()
{
    if (Operacao() != TOperacao::tpInclui)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    switch (FDFeSSL->Ambiente) {
    case TTipoAmbienteWS::tawsProducao: FPURL->URLProducao = kCobrancaProducao; break;
    case TTipoAmbienteWS::tawsHomologacao: FPURL->URLHomologacao = kCobrancaHomologacao; break;
    case TTipoAmbienteWS::tawsSandBox: break;
    }
    FPURL->SetPathURI(QStringLiteral("registrarBoleto"));
    FPServico = FPURL->GetURL();
    FPSoapAction = QStringLiteral("registrarBoleto");
}

void TBoletoW_BancoBrasil::DefinirURL()
{
    DefinirServicoEAction();
    DefinirAutorizacao();
    FPVersaoServico = FDFeSSL->VersaoDF;
}

void TBoletoW_BancoBrasil::DefinirAutorizacao()
{
    if (!FOAuth)
        return;
    FOAuth->setGrantType(QStringLiteral("client_credentials"));
    // The scope comes percent-encoded from the token client; the form encodes it once.
    FOAuth->ParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), FOAuth->GrantType()},
                                                {QStringLiteral("scope"), QUrl::fromPercentEncoding(FOAuth->Scope().toUtf8())}});
    if (!FOAuth->GerarToken() || FOAuth->Token.isEmpty())
        throw EZUDaBoletoWSException(ClassName() + QStringLiteral("Erro ao gerar token de Autenticação: %1").arg(FOAuth->ErroComunicacao));
    FPAuthorization = QStringLiteral("Authorization: Bearer ") + FOAuth->Token;
}

void TBoletoW_BancoBrasil::DefinirElementoRaiz()
{
    FPRootElement.clear();
    FPCloseRootElement.clear();
}

void TBoletoW_BancoBrasil::DefinirEnvelopeSoap()
{
    // One pass of arg: a "%1" in the body stays text.
    FPEnvelopeSoap = QStringLiteral("<%1:Envelope %2><%1:Header/><%1:Body>%3</%1:Body></%1:Envelope>")
                         .arg(FPSoapVersion, FPSoapEnvelopeAtributtes, CorpoSemDeclaracao());
}

void TBoletoW_BancoBrasil::GerarDados()
{
    if (!FTitulo)
        return;
    if (Operacao() != TOperacao::tpInclui)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    TZUDaTitulo& t = *FTitulo;
    const TZUDaCedente& c = Boleto().Cedente();
    const TZUDaSacado& s = t.Sacado;
    // The bank's user key is the account's own setting: there is no default one.
    const QString chaveUsuario = c.CedenteWS.KeyUser.trimmed();
    if (chaveUsuario.isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Chave do usuário (KeyUser) não informada"));

    using T = TZUDaTipoCampo;
    fiscal::TGerador& g = FGerador;
    const auto campo = [&g](T tipo, const char* id, const char* tag, int min, int max, const QVariant& valor) {
        g.wCampo(tipo, QString::fromLatin1(id), QStringLiteral("sch:") + QString::fromLatin1(tag), min, max, 1, valor);
    };
    const auto texto = [&campo](const char* id, const char* tag, int min, int max, const QString& valor) {
        campo(T::tcStr, id, tag, min, max, valor);
    };

    // A fixed amount goes as an amount (code 1), not as a rate.
    QString tipoDesconto = QStringLiteral("0");
    if (t.ValorDesconto > Currency()) {
        if (t.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada)
            tipoDesconto = QStringLiteral("1");
        else if (t.TipoDesconto == TZUDaTipoDesconto::tdValorAntecipacaoDiaCorrido
                 || t.TipoDesconto == TZUDaTipoDesconto::tdValorAntecipacaoDiaUtil)
            tipoDesconto = QStringLiteral("3");
        else
            tipoDesconto = QStringLiteral("2");
    }
    int tipoJuros = 0;
    switch (t.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjValorDia: tipoJuros = 1; break;
    case TZUDaCodigoJuros::cjTaxaMensal: tipoJuros = 2; break;
    case TZUDaCodigoJuros::cjIsento: tipoJuros = 3; break;
    default: break;
    }
    const int tipoMulta = t.PercentualMulta <= 0 || !t.DataMulta.isValid() ? 0 : t.MultaValorFixo ? 1 : 2;

    g.wGrupo(QStringLiteral("sch:requisicao"));
    texto("#01", "numeroConvenio", 1, 9, c.Convenio);
    texto("#02", "numeroCarteira", 1, 4, t.Carteira);
    texto("#03", "numeroVariacaoCarteira", 1, 4, c.Modalidade);
    texto("#04", "codigoModalidadeTitulo", 1, 1,
          c.CaracTitulo == TZUDaCaracTitulo::tcVinculada ? QStringLiteral("4") : QStringLiteral("1"));
    texto("#05", "dataEmissaoTitulo", 10, 10, dataBB(t.DataDocumento));
    texto("#06", "dataVencimentoTitulo", 10, 10, dataBB(t.Vencimento()));
    campo(T::tcDe2, "#07", "valorOriginalTitulo", 1, 15, QVariant::fromValue(t.ValorDocumento()));
    texto("#08", "codigoTipoDesconto", 1, 1, tipoDesconto);
    if (tipoDesconto != QLatin1String("0"))
        texto("#09", "dataDescontoTitulo", 10, 10, dataBB(t.DataDesconto));
    if (tipoDesconto == QLatin1String("1") || tipoDesconto == QLatin1String("3"))
        campo(T::tcDe2, "#10", "valorDescontoTitulo", 1, 15, QVariant::fromValue(t.ValorDesconto));
    if (tipoDesconto == QLatin1String("2"))
        campo(T::tcDe4, "#11", "percentualDescontoTitulo", 1, 15, QVariant::fromValue(t.ValorDesconto));
    campo(T::tcDe2, "#12", "valorAbatimentoTitulo", 1, 15, QVariant::fromValue(t.ValorAbatimento));
    if (t.DiasDeProtesto() > 0)
        campo(T::tcInt, "#13", "quantidadeDiaProtesto", 1, 3, t.DiasDeProtesto());
    campo(T::tcInt, "#14", "codigoTipoJuroMora", 1, 1, tipoJuros);
    if (tipoJuros == 2)
        campo(T::tcDe2, "#15", "percentualJuroMoraTitulo", 1, 5, QVariant::fromValue(t.ValorMoraJuros));
    else
        campo(T::tcDe2, "#16", "valorJuroMoraTitulo", 1, 19, QVariant::fromValue(t.ValorMoraJuros));
    campo(T::tcInt, "#17", "codigoTipoMulta", 1, 1, tipoMulta);
    if (tipoMulta > 0)
        texto("#18", "dataMultaTitulo", 10, 10, dataBB(t.DataMulta));
    if (tipoMulta == 1)
        campo(T::tcDe2, "#20", "valorMultaTitulo", 1, 19, QVariant::fromValue(t.PercentualMulta));
    else if (tipoMulta == 2)
        campo(T::tcDe2, "#19", "percentualMultaTitulo", 1, 7, QVariant::fromValue(t.PercentualMulta));
    texto("#21", "codigoAceiteTitulo", 1, 1, t.Aceite == TZUDaAceiteTitulo::atNao ? QStringLiteral("N") : QStringLiteral("A"));
    texto("#22", "codigoTipoTitulo", 1, 4, QString::number(CodigoEspecieBancoBrasil(t.EspecieDoc)));
    texto("#23", "textoDescricaoTipoTitulo", 0, 30, t.EspecieDoc);
    texto("#24", "indicadorPermissaoRecebimentoParcial", 1, 1,
          t.TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente ? QStringLiteral("N") : QStringLiteral("S"));
    texto("#25", "textoNumeroTituloBeneficiario", 1, 15, t.SeuNumero);
    texto("#26", "textoCampoUtilizacaoBeneficiario", 1, 25, c.CodigoCedente);
    texto("#27", "codigoTipoContaCaucao", 1, 1, QStringLiteral("0"));
    texto("#28", "textoNumeroTituloCliente", 1, 20,
          QStringLiteral("000") + c.Convenio.rightJustified(7, QLatin1Char('0'), true)
              + t.GetNossoNumero().rightJustified(10, QLatin1Char('0'), true));
    if (!t.Mensagem.isEmpty())
        texto("#29", "textoMensagemBloquetoOcorrencia", 0, 220, t.Mensagem.join(QStringLiteral("\r\n")));
    texto("#30", "codigoTipoInscricaoPagador", 1, 1, s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2"));
    texto("#31", "numeroInscricaoPagador", 0, 15, letrasEDigitos(s.CNPJCPF));
    texto("#32", "nomePagador", 0, 60, s.NomeSacado);
    texto("#33", "textoEnderecoPagador", 0, 60, s.Logradouro);
    texto("#34", "numeroCepPagador", 0, 8, s.CEP);
    texto("#35", "nomeMunicipioPagador", 0, 20, s.Cidade);
    texto("#36", "nomeBairroPagador", 0, 20, s.Bairro);
    texto("#37", "siglaUfPagador", 0, 2, s.UF);
    if (!s.Fone.trimmed().isEmpty())
        texto("#38", "textoNumeroTelefonePagador", 0, 12, s.Fone);
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    if (!a.CNPJCPF.trimmed().isEmpty()) {
        texto("#39", "codigoTipoInscricaoAvalista", 1, 1, a.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2"));
        texto("#40", "numeroInscricaoAvalista", 0, 15, letrasEDigitos(a.CNPJCPF));
        texto("#41", "nomeAvalistaTitulo", 0, 60, a.NomeAvalista);
    }
    texto("#42", "codigoChaveUsuario", 1, 8, chaveUsuario);
    texto("#43", "codigoTipoCanalSolicitacao", 1, 1, QStringLiteral("5"));
    g.wGrupo(QStringLiteral("/sch:requisicao"));
}

// ---- reader ----

bool TRetornoEnvio_BancoBrasil::RetornoEnvio(int AIndex)
{
    ManterConteudo(QStringLiteral("SOAP-ENV:Body"));
    return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

bool TRetornoEnvio_BancoBrasil::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    using T = TZUDaTipoCampo;
    QString texto = FLeitor.Arquivo;
    texto.remove(QStringLiteral("ns0:"));
    texto.remove(QStringLiteral(" xmlns:ns0=\"") + kSchema + QLatin1Char('"'));
    FLeitor.Arquivo = texto;
    FLeitor.Grupo = texto;
    const auto campo = [this](const char* tag) { return FLeitor.rCampo(T::tcStr, QString::fromLatin1(tag)).toString(); };
    try {
        if (FLeitor.rExtrai(1, QStringLiteral("resposta")).isEmpty())
            return true;
        r.HTTPResultCode = HTTPResultCode;
        r.JSONEnvio = FEnvWS;
        r.Header.Operacao = FZUDaBoleto.Configuracoes().WebService.Operacao;
        r.CodRetorno = campo("codigoRetornoPrograma");
        r.OriRetorno = campo("nomeProgramaErro");
        r.MsgRetorno = campo("textoMensagemErro");
        TZUDaBoletoDadosRet& d = r.DadosRet;
        d.Excecao = campo("numeroPosicaoErroPrograma");
        d.ControleNegocial.OriRetorno = campo("codigoCliente");
        d.ControleNegocial.CodRetorno = campo("numeroContratoCobranca");
        d.IDBoleto.CodBarras = campo("codigoBarraNumerico");
        d.IDBoleto.LinhaDig = campo("linhaDigitavel");
        d.IDBoleto.NossoNum = campo("textoNumeroTITULOCobrancaBb");
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto

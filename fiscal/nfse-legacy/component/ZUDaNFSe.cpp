#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"

#include "fiscal/base/ssl/FalhaCertificado.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeClass.h"
#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStringEncoder>
#include <QUrl>

namespace kiv::fiscal::nfselegado {

TZUDaNFSe::TZUDaNFSe() : TZUDaDFe([](TZUDaDFe* o) { return std::make_unique<TConfiguracoesNFSe>(o); })
{
    FNotasFiscais = std::make_unique<TNotasFiscais>(*this);
    FWebServices = std::make_unique<TWebServices>(*this, *FNotasFiscais);
}

TZUDaNFSe::~TZUDaNFSe()
{
    if (FDANFSE)
        FDANFSE->SetZUDaNFSe(nullptr);
}

void TZUDaNFSe::SetDANFSE(TZUDaNFSeDANFSeClass* printer)
{
    if (printer == FDANFSE)
        return;
    TZUDaNFSeDANFSeClass* antigo = FDANFSE;
    FDANFSE = printer;
    if (antigo && antigo->ZUDaNFSe() == this)
        antigo->SetZUDaNFSe(nullptr);
    if (printer && printer->ZUDaNFSe() != this)
        printer->SetZUDaNFSe(this);
}

void TZUDaNFSe::SetStatus(TStatusZUDaNFSe status)
{
    if (status == FStatus)
        return;
    FStatus = status;
    if (OnStatusChange)
        OnStatusChange();
}

void TZUDaNFSe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                            const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe, const QString& NomeArq,
                            const QStringList* sReplyTo, const QStringList* sBCC)
{
    SetStatus(TStatusZUDaNFSe::stNFSeEmail);
    struct Ocioso {
        TZUDaNFSe* c;
        ~Ocioso() { c->SetStatus(TStatusZUDaNFSe::stNFSeIdle); }
    } ocioso{this};
    TZUDaDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

QString TZUDaNFSe::GetNumID(const TNFSe* NFSe)
{
    if (!NFSe)
        throw EZUDaNFSeException(QStringLiteral("Não foi informado o objeto TNFSe para gerar a chave!"));
    const QString numero = NFSe->Numero.isEmpty() ? NFSe->IdentificacaoRps.Numero : NFSe->Numero;
    if (Configuracoes().Arquivos().NomeLongoNFSe) {
        QString cnpj = NFSe->PrestadorServico.IdentificacaoPrestador.Cnpj;
        if (cnpj.isEmpty())
            cnpj = NFSe->Prestador.Cnpj;
        QString d = platform::digitsOf(cnpj);
        return pnfsConversao::MontaChaveNFSe(Configuracoes().WebServices().UFCodigo(), d, 56, NFSe->DataEmissao,
                                             platform::longOrZero(numero));
    }
    // The number and series come from the town's reply and name files; a note with neither has no name to save by.
    if (QString(numero + NFSe->IdentificacaoRps.Serie).trimmed().isEmpty())
        return {};
    return platform::safeFileName(numero + NFSe->IdentificacaoRps.Serie);
}

QString TZUDaNFSe::LinkNFSe(const QString& ANumeroNFSe, const QString& ACodVerificacao, const QString& AChaveAcesso)
{
    TGeralConfNFSe& g = Configuracoes().Geral();
    const bool hom = Configuracoes().WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    const QString modelo = hom ? g.ConfigGeral.HomLinkNFSe : g.ConfigGeral.ProLinkNFSe;
    const QList<QPair<QString, QString>> valores{
        {QStringLiteral("%CodVerif%"), ACodVerificacao},
        {QStringLiteral("%NumeroNFSe%"), ANumeroNFSe},
        {QStringLiteral("%NomeMunicipio%"), hom ? g.xNomeURL_H() : g.xNomeURL_P()},
        {QStringLiteral("%InscMunic%"), g.Emitente.InscMun},
        {QStringLiteral("%ChaveAcesso%"), AChaveAcesso},
        {QStringLiteral("%Cnpj%"), g.Emitente.CNPJ},
        {QStringLiteral("%LinkURL%"), hom ? g.xLinkURL_H() : g.xLinkURL_P()},
    };
    QString r;
    for (qsizetype i = 0; i < modelo.size();) {
        bool achou = false;
        for (const auto& [marca, valor] : valores) {
            if (QStringView(modelo).mid(i).startsWith(marca)) {
                // The link base is an address itself; every other value is one component of it.
                r += marca == QLatin1String("%LinkURL%") ? valor : QString::fromLatin1(QUrl::toPercentEncoding(valor));
                i += marca.size();
                achou = true;
                break;
            }
        }
        if (!achou)
            r += modelo.at(i++);
    }
    return r;
}

QString TZUDaNFSe::GerarIntegridade(const QString& xml)
{
    QString texto;
    for (const QChar c : xml)
        if (c.unicode() >= '!' && c.unicode() <= '~')
            texto += c;
    texto += Configuracoes().Geral().Emitente.WebChaveAcesso;
    QStringEncoder cp1252("Windows-1252");
    const QByteArray bytes = cp1252.isValid() ? QByteArray(cp1252.encode(texto)) : texto.toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex());
}

TSchemaNFSe TZUDaNFSe::IdentificaSchema(const QString& xml)
{
    if (!xml.contains(QLatin1String("<infNFSe")) && xml.contains(QLatin1String("<infCanc")))
        return TSchemaNFSe::schCancNFSe;
    return TSchemaNFSe::schNFSe;
}

QString TZUDaNFSe::SchemaDoServico(const QString& NomeServico)
{
    bool ok = false;
    const TLayOutNFSe l = pnfsConversao::ServicoToLayOut(ok, NomeServico);
    return ok ? pnfsConversao::SchemaNFSeToStr(pnfsConversao::LayOutToSchema(l)) : QString();
}

QString TZUDaNFSe::GerarNomeArqSchema(TLayOutNFSe ALayOut, double VersaoServico)
{
    const QString nome = SchemaDoServico(pnfsConversao::LayOutToServico(ALayOut));
    if (nome.isEmpty())
        return {};
    double v = VersaoServico;
    return ObterArquivoSchema(nome, v);
}

QString TZUDaNFSe::LerVersaoDeParams(TLayOutNFSe LayOutServico)
{
    TWebServicesConf& ws = Configuracoes().WebServices();
    return FormatarVersao(TZUDaDFe::LerVersaoDeParams(GetNomeModeloDFe(), ws.UF(), ws.Ambiente,
                                                      pnfsConversao::LayOutToServico(LayOutServico), 1.00));
}

void TZUDaNFSe::LerServicoDeParams(TLayOutNFSe LayOutServico, double& Versao, QString& URL)
{
    (void)Versao;
    const TConfigURL& u = Configuracoes().Geral().ConfigURL;
    const bool hom = Configuracoes().WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    using L = TLayOutNFSe;
    switch (LayOutServico) {
    case L::LayNfseRecepcaoLote: URL = hom ? u.HomRecepcaoLoteRPS : u.ProRecepcaoLoteRPS; break;
    case L::LayNfseConsultaLote: URL = hom ? u.HomConsultaLoteRPS : u.ProConsultaLoteRPS; break;
    case L::LayNfseConsultaNfseRps: URL = hom ? u.HomConsultaNFSeRPS : u.ProConsultaNFSeRPS; break;
    case L::LayNfseConsultaSitLoteRps: URL = hom ? u.HomConsultaSitLoteRPS : u.ProConsultaSitLoteRPS; break;
    case L::LayNfseConsultaNfse: URL = hom ? u.HomConsultaNFSe : u.ProConsultaNFSe; break;
    case L::LayNfseCancelaNfse: URL = hom ? u.HomCancelaNFSe : u.ProCancelaNFSe; break;
    case L::LayNfseGerar: URL = hom ? u.HomGerarNFSe : u.ProGerarNFSe; break;
    case L::LayNfseRecepcaoLoteSincrono: URL = hom ? u.HomRecepcaoSincrono : u.ProRecepcaoSincrono; break;
    case L::LayNfseSubstituiNfse: URL = hom ? u.HomSubstituiNFSe : u.ProSubstituiNFSe; break;
    case L::LayNfseAbrirSessao: URL = hom ? u.HomAbrirSessao : u.ProAbrirSessao; break;
    case L::LayNfseFecharSessao: URL = hom ? u.HomFecharSessao : u.ProFecharSessao; break;
    case L::LayNfseConsultaURL: URL = hom ? u.HomConsultaURL : u.ProConsultaURL; break;
    }
}

bool TZUDaNFSe::CancelarNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe,
                             const QString& AMotivoCancelamento, const QString& ANumLote,
                             const QString& ACodigoVerificacao, const QString& ASerieNFSe, const QString& ANumeroRps,
                             const QString& ASerieRps, double AValorNFSe)
{
    return FWebServices->CancelaNFSe(ACodigoCancelamento, ANumeroNFSe, AMotivoCancelamento, ANumLote,
                                     ACodigoVerificacao, ASerieNFSe, ANumeroRps, ASerieRps, AValorNFSe);
}

void TZUDaNFSe::Falhar(const QString& msg)
{
    GerarException(msg);
    throw EZUDaNFSeException(msg); // a handled log does not let the operation go on
}

void TZUDaNFSe::ConfereRps(int maximo, const QString& onde)
{
    const int n = NotasFiscais().Count();
    if (n == 0)
        Falhar(QStringLiteral("ERRO: Nenhum RPS adicionado ao ") + onde);
    if (n > maximo)
        Falhar(QStringLiteral("ERRO: Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2").arg(maximo).arg(n));
}

void TZUDaNFSe::ImprimirConfirmadas(bool imprimir, int ate)
{
    if (!FDANFSE)
        return;
    for (int i = 0; i < ate; ++i)
        if (imprimir && NotasFiscais().Items(i).Confirmada)
            NotasFiscais().Items(i).Imprimir();
    SetStatus(TStatusZUDaNFSe::stNFSeIdle);
}

namespace {

QString chaveRps(const TNFSe& n) { return n.IdentificacaoRps.Numero.trimmed() + QLatin1Char('/') + n.IdentificacaoRps.Serie.trimmed(); }

} // namespace

bool TZUDaNFSe::JaRecebidasPelaPrefeitura()
{
    TNotasFiscais& notas = NotasFiscais();
    QList<int> incertas;
    for (int i = 0; i < notas.Count(); ++i)
        if (FRpsSemResposta.contains(chaveRps(notas.Items(i).NFSe())))
            incertas << i;
    if (incertas.isEmpty())
        return false;
    int recebidas = 0;
    for (const int i : incertas) {
        const TNFSe& n = notas.Items(i).NFSe();
        const QString chave = chaveRps(n);
        const QString numero = n.IdentificacaoRps.Numero;
        bool respondeu = false;
        try {
            (void)WebServices().ConsultaNFSeporRps(numero, n.IdentificacaoRps.Serie,
                                                   pnfsConversao::TipoRPSToStr(n.IdentificacaoRps.Tipo));
            respondeu = true;
        } catch (const std::exception&) {
            // no answer: what the town holds is still unknown
        }
        const TNFSe& depois = notas.Items(i).NFSe();
        if (respondeu && !depois.Numero.trimmed().isEmpty()) {
            FRpsSemResposta.remove(chave);
            ++recebidas;
        } else if (respondeu && WebServices().ConsNFSeRps.TrouxeMensagens()) {
            FRpsSemResposta.remove(chave);
        } else {
            Falhar(QStringLiteral("O envio anterior do RPS %1 ficou sem resposta e a prefeitura não disse se o recebeu: "
                                  "o RPS não é enviado de novo. Consulte-o pelo número antes de enviar.")
                       .arg(numero));
        }
    }
    if (recebidas == 0)
        return false;
    if (recebidas < notas.Count())
        Falhar(QStringLiteral("A prefeitura já recebeu %1 dos RPS da lista (o envio anterior ficou sem resposta): "
                              "retire-os antes de enviar os demais.")
                   .arg(recebidas));
    return true;
}

bool TZUDaNFSe::EnviarUmaVez(const std::function<bool()>& enviar)
{
    QStringList chaves;
    for (int i = 0; i < NotasFiscais().Count(); ++i)
        chaves << chaveRps(NotasFiscais().Items(i).NFSe());
    try {
        return enviar();
    } catch (const EZUDaNFSeException&) {
        // the component's own refusal: nothing left
        throw;
    } catch (const DEDOdORoVedozovuzIvazIri&) {
        // the time ran out after the request went: the town may hold it
        for (const QString& c : std::as_const(chaves))
            FRpsSemResposta.insert(c);
        throw;
    } catch (const ZADOdUVuDuriduvor&) {
        // The connection fell after the request went (an empty reply, a broken receive, a time-out), with no
        // answer: the request may have reached the town, and its RPS are asked about before any new send.
        const int interno = SSL().InternalErrorCode();
        if (SSL().HTTPResultCode() == 0 && (interno == 28 || interno == 52 || interno == 56))
            for (const QString& c : std::as_const(chaves))
                FRpsSemResposta.insert(c);
        throw;
    }
}

bool TZUDaNFSe::Enviar(const QString& ALote, bool Imprimir)
{
    ConfereRps(50, QStringLiteral("Lote"));
    // The notes sent: those the intake adds are not printed here.
    const int n = NotasFiscais().Count();
    if (JaRecebidasPelaPrefeitura()) {
        ImprimirConfirmadas(Imprimir, n);
        return true;
    }
    NotasFiscais().Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
    const bool ok = EnviarUmaVez([&] { return WebServices().Envia(ALote); });
    ImprimirConfirmadas(Imprimir, n);
    return ok;
}

bool TZUDaNFSe::EnviarSincrono(const QString& ALote, bool Imprimir)
{
    ConfereRps(50, QStringLiteral("Lote"));
    if (JaRecebidasPelaPrefeitura()) {
        ImprimirConfirmadas(Imprimir, NotasFiscais().Count());
        return true;
    }
    NotasFiscais().Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
    const bool ok = EnviarUmaVez([&] { return WebServices().EnviaSincrono(ALote); });
    ImprimirConfirmadas(Imprimir, NotasFiscais().Count());
    return ok;
}

bool TZUDaNFSe::Gerar(const QString& ARps, const QString& ALote, bool Imprimir)
{
    using P = TnfseProvedor;
    const P p = Configuracoes().Geral().Provedor();
    ConfereRps(p == P::proWebISS || p == P::proWebISSv2 || p == P::proBHISS ? 3 : 1, QStringLiteral("componente"));
    if (JaRecebidasPelaPrefeitura()) {
        ImprimirConfirmadas(Imprimir, NotasFiscais().Count());
        return true;
    }
    NotasFiscais().Assinar(Configuracoes().Geral().ConfigAssinar.RpsGerar);
    const bool ok = EnviarUmaVez([&] { return WebServices().Gera(ARps, ALote); });
    ImprimirConfirmadas(Imprimir, NotasFiscais().Count());
    return ok;
}

bool TZUDaNFSe::SubstituirNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe,
                               const QString& AMotivoCancelamento)
{
    if (ACodigoCancelamento.isEmpty())
        Falhar(QStringLiteral("ERRO: Código de Cancelamento não informado"));
    if (ANumeroNFSe.isEmpty())
        Falhar(QStringLiteral("ERRO: Numero da NFS-e não informada"));
    if (NotasFiscais().Count() == 0)
        Falhar(QStringLiteral("ERRO: Nenhum RPS adicionado ao Lote"));
    const TConfigAssinar& a = Configuracoes().Geral().ConfigAssinar;
    NotasFiscais().Assinar(a.RPS || a.SubstituirRps);
    return WebServices().SubstituiNFSe(ACodigoCancelamento, ANumeroNFSe, AMotivoCancelamento);
}

bool TZUDaNFSe::TesteEnviar(const QString& ALote)
{
    ConfereRps(50, QStringLiteral("Lote"));
    NotasFiscais().Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
    return WebServices().TestaEnvio(ALote);
}

bool TZUDaNFSe::GerarLote(const QString& ALote, int AqMaxRps, bool ASincrono)
{
    ConfereRps(AqMaxRps, QStringLiteral("Lote"));
    // the RPS files and the batch's together: nothing is sent here
    GravacaoEmLote arquivos(*this);
    NotasFiscais().Assinar(Configuracoes().Geral().ConfigAssinar.RPS);
    const bool gerado = WebServices().GeraLote(ALote, AqMaxRps, ASincrono);
    arquivos.Concluir();
    return gerado;
}

QString TZUDaNFSe::ArquivoNFSeArmazenada(const QString& numero)
{
    QString pasta = PastaNFSe.isEmpty() ? Configuracoes().Arquivos().GetPathNFSe() : PastaNFSe;
    pasta = QDir::fromNativeSeparators(pasta);
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + numero + QStringLiteral("-nfse.xml");
}

bool TZUDaNFSe::TemConsultaNFSePorRps()
{
    const TGeralConfNFSe& g = Configuracoes().Geral();
    const bool hom = Configuracoes().WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    return !(hom ? g.ConfigURL.HomConsultaNFSeRPS : g.ConfigURL.ProConsultaNFSeRPS).trimmed().isEmpty();
}

QString TZUDaNFSe::PrefeituraEProvedor()
{
    const TGeralConfNFSe& g = Configuracoes().Geral();
    QString cidade = g.xMunicipio().trimmed();
    if (cidade.isEmpty())
        cidade = QStringLiteral("do município %1").arg(g.CodigoMunicipio());
    else if (!g.xUF().trimmed().isEmpty())
        cidade += QStringLiteral(" (%1)").arg(g.xUF().trimmed());
    return g.xProvedor().trimmed().isEmpty() ? cidade : QStringLiteral("%1, provedor %2").arg(cidade, g.xProvedor().trimmed());
}

QString TZUDaNFSe::TextoDaFalha(const QString& detalhe)
{
    // Read before the certificate opens, the transport state could only be an earlier call's.
    if (const QString certificado = TextoFalhaCertificado(detalhe); !certificado.isEmpty())
        return certificado;
    const QString quem = PrefeituraEProvedor();
    switch (SSL().FalhaTransporte()) {
    case TFalhaTransporte::SemResposta:
        return QStringLiteral("A prefeitura não respondeu (%1): o serviço de NFS-e não deu resposta a tempo ou cortou a ligação.")
            .arg(quem);
    case TFalhaTransporte::ConexaoRecusada:
        return QStringLiteral("A prefeitura recusou a conexão (%1): o serviço de NFS-e não atendeu no endereço configurado.").arg(quem);
    case TFalhaTransporte::EnderecoDesconhecido:
        return QStringLiteral("O endereço do serviço de NFS-e da prefeitura não foi encontrado (%1): confira a conexão com a"
                              " internet e o endereço no arquivo do provedor.")
            .arg(quem);
    case TFalhaTransporte::ConexaoSegura:
        return QStringLiteral("A prefeitura recusou a conexão segura (%1): confira o certificado digital.").arg(quem);
    case TFalhaTransporte::StatusHttp:
        return QStringLiteral("O serviço de NFS-e da prefeitura respondeu com erro (HTTP %1) e não disse mais nada (%2).")
            .arg(SSL().HTTPResultCode())
            .arg(quem);
    case TFalhaTransporte::Nenhuma:
    case TFalhaTransporte::Outra: break;
    }
    return detalhe;
}

TResultadoNFSe TZUDaNFSe::Carregar(const QString& numero)
{
    TResultadoNFSe r;
    // A number names a file in the folder and nothing else: no folder of its own, no way out of it.
    if (numero.isEmpty() || numero != platform::safeFileName(numero)) {
        r.Mensagem = QStringLiteral("Número de NFS-e inválido: ") + numero;
        return r;
    }
    NotasFiscais().Clear();
    if (!NotasFiscais().LoadFromFile(ArquivoNFSeArmazenada(numero))) {
        r.Mensagem = NotasFiscais().Erro();
        return r;
    }
    r.Ok = true;
    return r;
}

TResultadoNFSe TZUDaNFSe::ImprimirNFSeArmazenada(const QString& numero, bool previsualizar)
{
    TResultadoNFSe r = Carregar(numero);
    if (!r.Ok)
        return r;
    r.Ok = false;
    try {
        if (!FDANFSE)
            throw EZUDaNFSeException(QStringLiteral("Componente DANFSE não associado."));
        if (NotasFiscais().Items(0).NFSe().CodigoVerificacao.isEmpty()) {
            r.Mensagem = QStringLiteral("A NFS-e %1 não tem código de verificação: não foi autorizada.").arg(numero);
            return r;
        }
        FDANFSE->Provedor = NotasFiscais().Items(0).ProvedorLido();
        FDANFSE->MostraPreview = previsualizar;
        NotasFiscais().Imprimir();
        NotasFiscais().ImprimirPDF();
        r.ArquivoPDF = FDANFSE->ArquivoPDF();
        r.Ok = true;
    } catch (const EZUDaException& e) {
        r.Mensagem = e.message();
    } catch (const std::exception& e) {
        r.Mensagem = QString::fromUtf8(e.what());
    }
    return r;
}

TResultadoNFSe TZUDaNFSe::CancelarNFSeArmazenada(const QString& numero, const QString& motivo, const QString& codigo)
{
    SSL().EsquecerFalhaTransporte();
    TResultadoNFSe r = Carregar(numero);
    if (!r.Ok)
        return r;
    try {
        r.Ok = CancelarNFSe(codigo, {}, motivo);
        const TNFSeCancelarNFSe& c = WebServices().CancNFSe;
        r.DataHora = c.DataHora();
        r.MotivoEnviado = c.MotivoEnviado();
        r.Resposta = c.RetWS();
        r.Mensagem = r.Ok ? QStringLiteral("NFS-e cancelada.") : c.Msg().trimmed();
        if (!r.Ok && r.Mensagem.isEmpty())
            r.Mensagem = QStringLiteral("O webservice não confirmou o cancelamento da NFS-e ") + numero + QLatin1Char('.');
    } catch (const EZUDaException& e) {
        r.Ok = false;
        r.Detalhe = e.message();
        r.Mensagem = TextoDaFalha(r.Detalhe);
    } catch (const std::exception& e) {
        r.Ok = false;
        r.Detalhe = QString::fromUtf8(e.what());
        r.Mensagem = TextoDaFalha(r.Detalhe);
    }
    return r;
}

TConsultaCancelamento TZUDaNFSe::ConsultarCancelamentoNFSeArmazenada(const QString& numero)
{
    TConsultaCancelamento c;
    SSL().EsquecerFalhaTransporte();
    const TResultadoNFSe r = Carregar(numero);
    if (!r.Ok) {
        c.Mensagem = r.Mensagem;
        return c;
    }
    if (!TemConsultaNFSePorRps()) {
        c.Mensagem = QStringLiteral("O provedor não tem consulta da NFS-e pelo RPS.");
        return c;
    }
    NotaFiscal& nota = NotasFiscais().Items(0);
    const TNFSe& n = nota.NFSe();
    if (n.IdentificacaoRps.Numero.trimmed().isEmpty()) {
        c.Mensagem = QStringLiteral("A NFS-e %1 guardada não diz o seu RPS.").arg(numero);
        return c;
    }
    nota.Confirmada = false;
    try {
        (void)WebServices().ConsultaNFSeporRps(n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie,
                                               pnfsConversao::TipoRPSToStr(n.IdentificacaoRps.Tipo));
    } catch (const EZUDaException& e) {
        c.Detalhe = e.message();
        c.Mensagem = TextoDaFalha(c.Detalhe);
        return c;
    } catch (const std::exception& e) {
        c.Detalhe = QString::fromUtf8(e.what());
        c.Mensagem = TextoDaFalha(c.Detalhe);
        return c;
    }
    // Only the note the town returned tells; a message or an answer without it says nothing.
    const NotaFiscal& lida = NotasFiscais().Items(0);
    if (!lida.Confirmada) {
        c.Mensagem = WebServices().ConsNFSeRps.Msg().trimmed();
        if (c.Mensagem.isEmpty())
            c.Mensagem = QStringLiteral("A prefeitura não devolveu a NFS-e %1.").arg(numero);
        return c;
    }
    c.Resposta = WebServices().ConsNFSeRps.RetWS();
    c.Situacao = lida.NFSe().Cancelada == TnfseSimNao::snSim || lida.NFSe().NfseCancelamento.DataHora != 0
                     ? TSituacaoCancelamento::Cancelada
                     : TSituacaoCancelamento::NaoCancelada;
    return c;
}

std::future<TConsultaCancelamento> TZUDaNFSe::ConsultarCancelamentoNFSeArmazenadaEmSegundoPlano(const QString& numero)
{
    return std::async(std::launch::async, [this, numero] { return ConsultarCancelamentoNFSeArmazenada(numero); });
}

std::future<TResultadoNFSe> TZUDaNFSe::CancelarNFSeArmazenadaEmSegundoPlano(const QString& numero,
                                                                           const QString& motivo,
                                                                           const QString& codigo)
{
    return std::async(std::launch::async, [this, numero, motivo, codigo] {
        return CancelarNFSeArmazenada(numero, motivo, codigo);
    });
}

} // namespace kiv::fiscal::nfselegado

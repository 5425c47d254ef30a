#include "payments/tef/destaxa/TZUDaTEFAPIClassDestaxa.h"

#include "payments/tef/TZUDaTEFAPI.h"

#include <QSet>

namespace kiv::payments::tef::destaxa {

namespace {

using RR = TZUDaTEFDestaxaRetornoResposta;
using RQ = TZUDaTEFDestaxaRetornoRequisicao;
using CR = TZUDaTEFDestaxaColetaRetorno;

const char* const kHex = "0123456789ABCDEF";

// The operator's entry mask for a Destaxa mask.
QString mascaraCaptura(const QString& m, qint32& tamanhoMaximo)
{
    if (m == QLatin1String("dd/MM/yy"))
        return QStringLiteral("**/**/**");
    if (m == QLatin1String("dd/MM/yyyy"))
        return QStringLiteral("**/**/****");
    if (m == QLatin1String("MM/yy"))
        return QStringLiteral("**/**");
    if (m == QLatin1String(".##"))
        return QStringLiteral("@,@@");
    if (m.contains(QLatin1Char('#'))) {
        tamanhoMaximo = static_cast<qint32>(m.size());
        return QString(m).replace(QLatin1Char('#'), QLatin1Char('*'));
    }
    return {};
}

// "01022024" with the mask "dd/MM/yyyy" gives "01/02/2024"; an answer of another length stays.
QString formatarPelaMascara(const QString& resposta, const QString& mascara)
{
    qsizetype letras = 0;
    for (QChar c : mascara)
        letras += c.isLetterOrNumber() ? 1 : 0;
    if (resposta.size() != letras)
        return resposta;
    QString r;
    qsizetype i = 0;
    for (QChar c : mascara) {
        if (c == QLatin1Char('/'))
            r += c;
        else if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) && i < resposta.size())
            r += resposta.at(i++);
    }
    return r;
}

} // namespace

QString escaparResposta(const QByteArray& texto)
{
    QString r;
    for (char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 127)
            r += QStringLiteral("\\x") + QLatin1Char(kHex[u >> 4]) + QLatin1Char(kHex[u & 15]);
        else
            r += QLatin1Char(c);
    }
    return r;
}

QByteArray desescaparResposta(const QString& texto)
{
    const QByteArray t = texto.toLatin1();
    QByteArray r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == '\\' && i + 3 < t.size() && t.at(i + 1) == 'x') {
            bool ok = false;
            const int v = QByteArray(t.constData() + i + 2, 2).toInt(&ok, 16);
            if (ok) {
                r.append(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        r.append(t.at(i));
    }
    return r;
}

// ---- response ----

void TZUDaTEFRespDestaxa::ConteudoToProperty()
{
    m_resposta = TZUDaTEFDestaxaTransacaoResposta();
    const QString linha = LeInformacao(899, 200).AsString();
    if (linha.isEmpty())
        return;
    m_resposta.setAsString(desescaparResposta(linha));
    if (m_resposta.servico == TZUDaTEFDestaxaServico::dxsIniciar) {
        Confirmar = false;
        Sucesso = m_resposta.estado().Conectado();
        return;
    }
    for (int i = 0; i < Conteudo().Count(); ++i) {
        const TZUDaTEFLinha& l = Conteudo().Linha(i);
        if (l.Identificacao() != 201)
            ProcessarTipoInterno(l);
    }
    const TZUDaTEFDestaxaTransacaoResposta& r = m_resposta;
    Sucesso = r.transacao_resposta == 0;
    if (r.transacao == QLatin1String("Digital Pagar"))
        Sucesso = Sucesso && !r.transacao_comprovante_1via.isEmpty();
    Confirmar = r.retorno == RR::drsSucessoComConfirmacao
                || (r.transacao == QLatin1String("Administracao Pendente") && !r.transacao_nsu.isEmpty());
    Rede = r.transacao_rede;
    NSU = r.transacao_nsu;
    TextoEspecialOperador = r.mensagem;
    ValorTotal = r.transacao_valor;
    NSU_TEF = r.transacao_nsu_rede;
    Finalizacao = r.transacao_codigo_vespague;
    DataHoraTransacaoLocal = r.transacao_data;
    DataHoraTransacaoHost = r.transacao_data;
    DataVencimento = r.transacao_vencimento.date();
    const std::optional<Decimal> taxa = Decimal::tryParse(r.transacao_valor_taxa_servico);
    TaxaServico = taxa ? *taxa : Decimal(0);
    NFCeSAT.Bandeira = r.transacao_administradora;
    NomeAdministradora = r.transacao_administradora;
    NFCeSAT.Autorizacao = r.transacao_autorizacao;
    CodigoAutorizacaoTransacao = r.transacao_autorizacao;
    NFCeSAT.CNPJCredenciadora = r.transacao_rede_cnpj;
    setPAN(r.transacao_cartao_numero);
    CodigoBandeiraPadrao = r.codigo_bandeira;
    Credito = r.transacao_tipo_cartao == TZUDaDestaxaTipoCartao::dtcCredito;
    Debito = r.transacao_tipo_cartao == TZUDaDestaxaTipoCartao::dtcDebito;
    ImagemComprovante1aVia = r.transacao_comprovante_1via;
    ImagemComprovante2aVia = r.transacao_comprovante_2via;
    if (r.transacao_financiado == TZUDaTEFDestaxaFinanciado::dxfEstabelecimento)
        ParceladoPor = TZUDaTEFRespParceladoPor::parcLoja;
    else if (r.transacao_financiado == TZUDaTEFDestaxaFinanciado::dxfAdministradora)
        ParceladoPor = TZUDaTEFRespParceladoPor::parcADM;
    switch (r.transacao_pagamento) {
    case TZUDaTEFDestaxaPagamento::dpgAVista: TipoOperacao = TZUDaTEFRespTipoOperacao::opAvista; break;
    case TZUDaTEFDestaxaPagamento::dpgParcelado: TipoOperacao = TZUDaTEFRespTipoOperacao::opParcelado; break;
    case TZUDaTEFDestaxaPagamento::dpgPreDatado: TipoOperacao = TZUDaTEFRespTipoOperacao::opPreDatado; break;
    default: break;
    }
    CarregarParcelas();
    if (CodigoAutorizacaoTransacao.isEmpty() && NomeAdministradora.toUpper().contains(QLatin1String("BANRI"))
        && Rede.toUpper() == QLatin1String("VERO"))
        CodigoAutorizacaoTransacao = NSU;
}

void TZUDaTEFRespDestaxa::CarregarParcelas()
{
    const TZUDaTEFDestaxaTransacaoResposta& r = m_resposta;
    Parcelas.clear();
    QStringList valores, datas;
    if (!r.transacao_administradora.isEmpty()) {
        if (!r.transacao_parcela_valor.isEmpty())
            valores = r.transacao_parcela_valor.split(QLatin1Char(';'));
        if (!r.transacao_parcela_vencimento.isEmpty())
            datas = r.transacao_parcela_vencimento.split(QLatin1Char(';'));
    }
    // The count and the lists of values and due dates each size the instalments.
    const qint64 maior = std::max<qint64>({qint64(r.transacao_parcela), qint64(valores.size()), qint64(datas.size())});
    if (maior > kMaximoParcelas) {
        (void)AceitarParcelas(maior);
        return;
    }
    if (r.transacao_parcela > 0)
        QtdParcelas = r.transacao_parcela;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        TZUDaTEFRespParcela p;
        const std::optional<Decimal> v = Decimal::tryParse(valores.at(i).trimmed());
        p.Valor = v ? *v : Decimal(0);
        if (i < datas.size())
            p.Vencimento = QDate::fromString(datas.at(i).trimmed(), QStringLiteral("dd/MM/yyyy"));
        Parcelas << p;
    }
    if (!Parcelas.isEmpty() || QtdParcelas <= 0 || r.transacao_valor <= Decimal(0))
        return;
    // Each instalment rounded half to even, the last one taking what remains.
    const Decimal cada = Decimal::divide(r.transacao_valor, Decimal(QtdParcelas), 10).round(2);
    const QDate primeira = r.transacao_data.date().addDays(30);
    for (int i = 0; i < QtdParcelas; ++i) {
        TZUDaTEFRespParcela p;
        p.Valor = i < QtdParcelas - 1 ? cada : r.transacao_valor - cada * Decimal(QtdParcelas - 1);
        p.Vencimento = primeira.isValid() ? primeira.addDays(30 * i) : QDate();
        Parcelas << p;
    }
}

// ---- client ----

TZUDaTEFAPIClassDestaxa::TZUDaTEFAPIClassDestaxa(TZUDaTEFAPI* owner) : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespDestaxa>(); });
}

TZUDaTEFAPIClassDestaxa::~TZUDaTEFAPIClassDestaxa() = default;

TZUDaTEFDestaxaClient& TZUDaTEFAPIClassDestaxa::DestaxaClient()
{
    if (m_cliente)
        return *m_cliente;
    m_cliente = std::make_unique<TZUDaTEFDestaxaClient>();
    TZUDaTEFDestaxaClient& c = *m_cliente;
    TZUDaTEFAPI& f = *m_facade;
    c.Loja = f.DadosTerminal.CodEmpresa;
    c.Terminal = f.DadosTerminal.CodTerminal;
    c.Aplicacao = f.DadosAutomacao.NomeAplicacao();
    c.AplicacaoTela = f.DadosAutomacao.NomeAplicacao();
    c.AplicacaoVersao = f.DadosAutomacao.VersaoAplicacao();
    c.Estabelecimento = f.DadosEstabelecimento.CNPJ;
    c.OnGravarLog = [this](const QString& linha, bool& tratado) {
        m_facade->GravarLog(linha);
        tratado = true;
    };
    c.OnAguardarResposta = f.QuandoEsperarOperacao;
    c.OnExibirMensagem = [this](const QString& m, int ms, bool&) {
        if (m_facade->QuandoExibirMensagem)
            m_facade->QuandoExibirMensagem(m, TZUDaTEFAPITela::telaTodas, ms);
    };
    c.OnColetarOpcao = [this](const QString& titulo, const QStringList& opcoes, int& item, bool& cancelar) {
        const QStringList lista = opcoes;
        if (m_facade->QuandoPerguntarMenu)
            m_facade->QuandoPerguntarMenu(titulo, lista, item);
        cancelar = item < 0;
    };
    c.OnExibirQRCode = [this](const QString& dados) {
        if (!m_facade->QuandoExibirQRCode)
            m_facade->DoException(QStringLiteral("Evento %1 não foi implementado na sua aplicação")
                                      .arg(QStringLiteral("QuandoExibirQRCode")));
        m_facade->QuandoExibirQRCode(dados);
    };
    c.OnColetarInformacao = [this](const QString& mensagem, const QString& mascara, TZUDaTEFDestaxaColetaTipo tipo,
                                   QString& resposta, bool& cancelar) {
        using T = TZUDaTEFDestaxaColetaTipo;
        using E = TZUDaTEFAPITiposEntrada;
        TZUDaTEFAPIDefinicaoCampo d;
        d.TituloPergunta = mensagem;
        d.MascaraDeCaptura = mascaraCaptura(mascara, d.TamanhoMaximo);
        d.TipoDeEntrada = tipo == T::dctNaoExibivel ? E::tedApenasLeitura
                          : tipo == T::dctAlfabetico ? E::tedAlfabetico
                          : tipo == T::dctDataHora   ? E::tedAlfaNum
                          : tipo == T::dctNumerico   ? E::tedNumerico
                                                     : E::tedTodos;
        // A value the service will not show (a password) is not shown while typed either.
        d.OcultarDadosDigitados = tipo == T::dctNaoExibivel;
        bool validado = false;
        if (m_facade->QuandoPerguntarCampo)
            m_facade->QuandoPerguntarCampo(d, resposta, validado, cancelar);
        if (mascara.contains(QLatin1Char('/')))
            resposta = formatarPelaMascara(resposta, mascara);
    };
    // "host:port"; a text without a colon is taken as the host on the usual port.
    const QString servidor = f.DadosTerminal.EnderecoServidor.trimmed();
    if (!servidor.isEmpty()) {
        const qsizetype dois = servidor.indexOf(QLatin1Char(':'));
        c.EnderecoIP = dois < 0 ? servidor : servidor.left(dois);
        if (dois >= 0)
            c.Porta = servidor.mid(dois + 1);
    }
    return c;
}

void TZUDaTEFAPIClassDestaxa::PrepararOperacao(TZUDaTEFAPIMetodo metodo)
{
    TZUDaTEFAPIClass::PrepararOperacao(metodo);
    try {
        DestaxaClient().IniciarRequisicao();
    } catch (...) {
        // The component runs no end step for an operation that could not start.
        TZUDaTEFAPIComumClass::EncerrarOperacao();
        throw;
    }
}

void TZUDaTEFAPIClassDestaxa::EncerrarOperacao()
{
    const auto finalizar = [this] {
        TZUDaTEFDestaxaClient& c = DestaxaClient();
        if (c.Socket().EmTransacao()) {
            c.Requisicao().sequencial = c.UltimoSequencial() + 1;
            c.FinalizarRequisicao();
        }
    };
    try {
        TZUDaTEFAPIClass::EncerrarOperacao();
    } catch (...) {
        try {
            finalizar();
        } catch (...) {
        }
        throw;
    }
    finalizar();
}

void TZUDaTEFAPIClassDestaxa::InterpretarRespostaAPI()
{
    // The stored reply holds the card number masked, like every other copy of it.
    TZUDaTEFDestaxaTransacaoResposta r = DestaxaClient().Resposta();
    r.transacao_cartao_numero = mascararPAN(r.transacao_cartao_numero);
    const QString texto = escaparResposta(r.AsString());
    TZUDaTEFResp& u = m_facade->UltimaRespostaTEF();
    u.Clear();
    u.Conteudo().GravaInformacao(899, 200, texto);
    u.DocumentoVinculado = m_facade->RespostasTEF().IdentificadorTransacao();
    u.ViaClienteReduzida = m_facade->DadosAutomacao.ImprimeViaClienteReduzida;
    u.ConteudoToProperty();
    // Kept in the journal for the next start, which tells the operator: only the service knows.
    if (!m_vendaSemResposta.isEmpty()) {
        u.Sucesso = false;
        m_facade->GuardarNoDiarioLeitura(u.Conteudo(), QStringLiteral("o serviço não respondeu por inteiro (%1)")
                                                             .arg(QString(m_vendaSemResposta).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
        m_vendaSemResposta.clear();
    }
}

void TZUDaTEFAPIClassDestaxa::Inicializar()
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    const int erro = c.Socket().Conectar();
    const QString descricao = c.Socket().LastErrorDesc();
    c.Socket().Desconectar();
    if (erro != 0)
        throw EZUDaTEFDestaxaErro(QStringLiteral("Erro ao conectar Destaxa Client\r\nEndereço: %1\r\nPorta: %2\r\nErro: %3-%4")
                                      .arg(c.EnderecoIP, c.Porta)
                                      .arg(erro)
                                      .arg(descricao));
    setInicializado(true);
}

void TZUDaTEFAPIClassDestaxa::DesInicializar()
{
    if (m_cliente)
        m_cliente->Socket().Desconectar();
    TZUDaTEFAPIClass::DesInicializar();
}

bool TZUDaTEFAPIClassDestaxa::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                               const TZUDaTEFTiposCartao& cartoesAceitos,
                                               TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                               const QDateTime& dataPreDatado, const QString&)
{
    using F = TZUDaTEFModalidadeFinanciamento;
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    TZUDaTEFDestaxaTransacaoRequisicao& req = c.Requisicao();
    if (valorPagto != Decimal(0))
        req.transacao_valor = valorPagto;
    // A sale whose answer broke off after it went out may have been approved all the same.
    m_vendaSemResposta.clear();
    c.Socket().RecepcaoInterrompida = false;
    const auto vender = [&](auto&& venda) {
        try {
            return venda();
        } catch (const EZUDaTEFDestaxaErro& e) {
            if (c.Socket().RecepcaoInterrompida)
                m_vendaSemResposta = e.mensagem();
            throw;
        }
    };
    if (modalidade == TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual)
        return vender([&] { return c.DigitalPagar(); });
    switch (financiamento) {
    case F::tefmfAVista: req.transacao_pagamento = TZUDaTEFDestaxaPagamento::dpgAVista; break;
    case F::tefmfParceladoEmissor:
        req.transacao_pagamento = TZUDaTEFDestaxaPagamento::dpgParcelado;
        req.transacao_financiado = TZUDaTEFDestaxaFinanciado::dxfAdministradora;
        break;
    case F::tefmfParceladoEstabelecimento:
        req.transacao_pagamento = TZUDaTEFDestaxaPagamento::dpgParcelado;
        req.transacao_financiado = TZUDaTEFDestaxaFinanciado::dxfEstabelecimento;
        break;
    case F::tefmfPredatado: req.transacao_pagamento = TZUDaTEFDestaxaPagamento::dpgPreDatado; break;
    default: break;
    }
    const bool credito = cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcCredito);
    const bool debito = cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcDebito);
    if (credito && !debito)
        req.transacao_tipo_cartao = TZUDaDestaxaTipoCartao::dtcCredito;
    else if (debito && !credito)
        req.transacao_tipo_cartao = TZUDaDestaxaTipoCartao::dtcDebito;
    if (req.transacao_pagamento != TZUDaTEFDestaxaPagamento::dpgAVista && parcelas != 0)
        req.transacao_parcela = parcelas;
    if (dataPreDatado.isValid())
        req.transacao_vencimento = dataPreDatado;
    return vender([&] { return c.CartaoVender(); });
}

bool TZUDaTEFAPIClassDestaxa::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    using O = TZUDaTEFOperacao;
    switch (operacaoAdm) {
    case O::tefopTesteComunicacao: return TesteComunicacao();
    case O::tefopCancelamento: return EfetuarAdministrativa(QStringLiteral("Administracao Cancelar"));
    case O::tefopReimpressao: return EfetuarAdministrativa(QStringLiteral("Administracao Reimprimir"));
    case O::tefopRelatResumido:
    case O::tefopRelatSintetico:
    case O::tefopRelatDetalhado: return EfetuarAdministrativa(QStringLiteral("Administracao Extrato Transacao"));
    default: return EfetuarAdministrativa(QString());
    }
}

bool TZUDaTEFAPIClassDestaxa::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    if (codOperacaoAdm.isEmpty()) {
        c.Requisicao().sequencial = c.UltimoSequencial() + 1;
        c.Socket().Consultar();
        const TZUDaTEFDestaxaTransacaoResposta& r = c.Resposta();
        if (r.servico != TZUDaTEFDestaxaServico::dxsConsultar || r.retorno == RR::drsErroDesconhecido
            || r.transacao.isEmpty())
            return false;
        const QString lista = r.transacao + QStringLiteral(";Coleta CPF;Extrato por Periodo;Consulta do Saldo do Cartao");
        const QStringList opcoes = lista.split(QLatin1Char(';'));
        int item = -1;
        if (m_facade->QuandoPerguntarMenu)
            m_facade->QuandoPerguntarMenu(QStringLiteral("Menu Administrativo"), opcoes, item);
        if (item < 0 || item >= opcoes.size())
            return false;
        c.Requisicao().sequencial = c.UltimoSequencial() + 1;
        return c.ExecutarTransacao(opcoes.at(item));
    }
    c.Requisicao().sequencial = c.UltimoSequencial() + 1;
    c.Requisicao().retorno = RQ::drqExecutarServico;
    c.Socket().Executar(codOperacaoAdm);
    // The exchange's own outcome: the service answered success, with or without confirmation.
    return c.Resposta().retorno == RR::drsSucessoComConfirmacao || c.Resposta().retorno == RR::drsSucessoSemConfirmacao;
}

bool TZUDaTEFAPIClassDestaxa::CancelarTransacao(const QString& nsu, const QString&, const QDateTime& dataHoraTransacao,
                                                const Decimal& valor, const QString&, const QString&)
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    TZUDaTEFDestaxaTransacaoRequisicao& req = c.Requisicao();
    if (!nsu.isEmpty())
        req.transacao_nsu = nsu;
    if (dataHoraTransacao.isValid())
        req.transacao_data = dataHoraTransacao;
    if (valor != Decimal(0))
        req.transacao_valor = valor;
    req.sequencial = c.UltimoSequencial() + 1;
    req.retorno = RQ::drqExecutarServico;
    return c.ExecutarTransacao(QStringLiteral("Administracao Cancelar"));
}

void TZUDaTEFAPIClassDestaxa::FinalizarTransacao(const QString&, const QString& nsu, const QString&,
                                                 TZUDaTEFStatusTransacao status)
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    c.Requisicao().Clear();
    const RQ codigo = statusConfirma(status) ? RQ::drqConfirmarTransacao : RQ::drqCancelarTransacao;
    if (c.Resposta().retorno == RR::drsSucessoComConfirmacao && c.Socket().EmTransacao()) {
        c.Requisicao().retorno = codigo;
        c.Requisicao().sequencial = c.UltimoSequencial();
        const QString nome = c.Resposta().transacao;
        c.ExecutarTransacao(nome);
        return;
    }
    if (m_facade->ConfirmarTransacaoAutomaticamente)
        return;
    const bool abriu = !c.Socket().EmTransacao();
    if (abriu)
        c.IniciarRequisicao();
    const auto fechar = [&] {
        // An exchange opened here is closed here, whichever response it settled.
        if (c.Socket().EmTransacao() && (abriu || nsu == m_facade->UltimaRespostaTEF().NSU))
            c.FinalizarRequisicao();
    };
    try {
        TZUDaTEFAPIRespostas& lista = m_facade->RespostasTEF();
        for (int i = 0; i < lista.Count(); ++i) {
            auto* r = dynamic_cast<TZUDaTEFRespDestaxa*>(&lista.Items(i));
            if (!r || r->NSU != nsu)
                continue;
            c.Requisicao().retorno = codigo;
            c.Requisicao().sequencial = r->DestaxaResposta().sequencial;
            c.ExecutarTransacaoAnterior(r->DestaxaResposta().transacao == QLatin1String("Digital Pagar")
                                            ? QStringLiteral("Digital Pagar")
                                            : QStringLiteral("Cartao Vender"));
        }
    } catch (...) {
        try {
            fechar();
        } catch (...) {
        }
        throw;
    }
    fechar();
}

void TZUDaTEFAPIClassDestaxa::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const QString acao = statusConfirma(status) ? QStringLiteral("Confirmar") : QStringLiteral("Desfazer");
    const QString nsuPendente = m_facade->UltimaRespostaTEF().NSU;
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    c.IniciarRequisicao();
    c.Socket().ColetaAutomatica = false;
    const auto fim = [&c] {
        c.Socket().ColetaAutomatica = true;
        c.FinalizarRequisicao();
    };
    try {
        c.Requisicao().sequencial = c.UltimoSequencial() + 1;
        c.Requisicao().retorno = RQ::drqExecutarServico;
        c.ExecutarTransacaoSilenciosa(QStringLiteral("Administracao Pendente"));
        const TZUDaTEFDestaxaTransacaoResposta& r = c.Resposta();
        if (r.automacao_coleta_sequencial != 0 && !r.transacao_nsu.isEmpty()) {
            TZUDaTEFDestaxaAutomacaoColeta& passo = c.ColetaResposta();
            TZUDaTEFDestaxaAutomacaoColeta& resposta = c.ColetaRequisicao();
            const auto responder = [&](const QString& informacao) {
                const int seq = passo.automacao_coleta_sequencial;
                resposta.Clear();
                resposta.automacao_coleta_informacao = informacao;
                resposta.automacao_coleta_retorno = CR::dcrExecutarProcedimento;
                resposta.automacao_coleta_sequencial = seq;
                c.Socket().ExecutarColeta(true);
            };
            QString anterior;
            QSet<QString> vistos;
            bool achou = false;
            while (passo.automacao_coleta_retorno == CR::dcrExecutarProcedimento) {
                const QString nsu = passo.transacao_nsu;
                // The list went round (a service may also come back to an earlier one).
                if (nsu == anterior || vistos.contains(nsu))
                    break;
                anterior = nsu;
                vistos.insert(nsu);
                const bool este = nsu == nsuPendente;
                responder(este ? acao : QStringLiteral("Anterior"));
                achou = este;
            }
            if (!achou)
                responder(QStringLiteral("Fechar"));
        }
    } catch (...) {
        try {
            fim();
        } catch (...) {
        }
        throw;
    }
    fim();
}

void TZUDaTEFAPIClassDestaxa::AbortarTransacaoEmAndamento()
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    const QString transacao = c.Resposta().transacao;
    c.Requisicao().sequencial = c.UltimoSequencial() + 1;
    c.Requisicao().retorno = RQ::drqCancelarTransacao;
    c.Socket().Executar(transacao);
}

bool TZUDaTEFAPIClassDestaxa::TesteComunicacao()
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    if (c.Socket().EmTransacao())
        return c.Resposta().temEstado() && c.Resposta().estado().Conectado();
    c.IniciarRequisicao();
    // The state comes with the reply to "iniciar", before "finalizar" replaces it.
    const bool conectado = c.Resposta().temEstado() && c.Resposta().estado().Conectado();
    c.FinalizarRequisicao();
    return conectado;
}

template <class F>
auto TZUDaTEFAPIClassDestaxa::emRequisicao(F&& f)
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    c.IniciarRequisicao();
    try {
        c.Requisicao().sequencial = c.UltimoSequencial() + 1;
        c.Requisicao().retorno = RQ::drqExecutarServico;
        auto r = f(c);
        c.FinalizarRequisicao();
        return r;
    } catch (...) {
        try {
            c.FinalizarRequisicao();
        } catch (...) {
        }
        throw;
    }
}

void TZUDaTEFAPIClassDestaxa::ExibirMensagemPinPad(const QString& msgPinPad)
{
    emRequisicao([&](TZUDaTEFDestaxaClient& c) { return c.Socket().Mostrar(mensagemDoCodigo(msgPinPad)); });
}

QString TZUDaTEFAPIClassDestaxa::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen)
{
    return emRequisicao([&](TZUDaTEFDestaxaClient& c) {
        return QString::fromLatin1(c.Socket().Coletar(tipoDado, minLen, maxLen, timeOut));
    });
}

quint8 TZUDaTEFAPIClassDestaxa::VerificarPresencaPinPad()
{
    TZUDaTEFDestaxaClient& c = DestaxaClient();
    c.IniciarRequisicao();
    const bool pinpad = c.Resposta().temEstado() && c.Resposta().estado().ConfiguradoComPinpad();
    c.FinalizarRequisicao();
    return pinpad ? 99 : 0;
}

} // namespace kiv::payments::tef::destaxa

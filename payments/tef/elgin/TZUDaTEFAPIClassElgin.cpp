#include "payments/tef/elgin/TZUDaTEFAPIClassElgin.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/elgin/TZUDaTEFRespElgin.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>

namespace kiv::payments::tef::elgin {

namespace U = TZUDaTEFElginUtils;

namespace {

QString str(const QJsonObject& j, const char* chave)
{
    return U::getStringValue(j, QString::fromLatin1(chave));
}

} // namespace

TZUDaTEFAPIClassElgin::TZUDaTEFAPIClassElgin(TZUDaTEFAPI* owner)
    : TZUDaTEFAPIClass(owner), m_facade(owner), m_api([owner](const QString& l) { owner->GravarLog(l); })
{
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespElgin>(); });
}

TZUDaTEFAPIClassElgin::~TZUDaTEFAPIClassElgin() = default;

QString TZUDaTEFAPIClassElgin::caminhoBiblioteca() const
{
    return PathDLL;
}

int TZUDaTEFAPIClassElgin::sequencialInteiro()
{
    bool ok = false;
    const int n = m_sequencial.trimmed().toInt(&ok);
    if (!ok)
        m_facade->DoException(QStringLiteral("'%1' não é um valor inteiro válido").arg(m_sequencial));
    return n;
}

void TZUDaTEFAPIClassElgin::Inicializar()
{
    if (Inicializado())
        return;
    TZUDaTEFAPI& f = *m_facade;
    m_api.PathDLL = caminhoBiblioteca();
    const TZUDaTEFAPIDadosAutomacao& a = f.DadosAutomacao;
    const TZUDaTEFAPIDadosTerminal& t = f.DadosTerminal;
    const QString textoPinpad = a.NomeAplicacao() + QLatin1Char(' ') + a.VersaoAplicacao();
    f.GravarLog(QStringLiteral("*** ConfigurarDadosPDV  - EnderecoIP : ") + t.EnderecoServidor
                + QStringLiteral(" - textoPinpad : ") + textoPinpad + QStringLiteral(" - versaoAC : ") + a.VersaoAplicacao()
                + QStringLiteral(" - nomeEstabelecimento : ") + f.DadosEstabelecimento.RazaoSocial()
                + QStringLiteral(" - CodLoja: ") + t.CodFilial + QStringLiteral(" - codTerminal: ") + t.CodTerminal);
    bool ok = false;
    int porta = t.PortaPinPad.trimmed().toInt(&ok);
    if (!ok)
        porta = 60906;
    try {
        m_api.SetClientTCP(t.EnderecoServidor, porta);
        m_api.ConfigurarDadosPDV(textoPinpad, a.VersaoAplicacao(), f.DadosEstabelecimento.RazaoSocial(), t.CodFilial,
                                 t.CodTerminal);
        IniciarOperacao();
        m_api.setInicializada(true);
    } catch (const EZUDaTEFAPIErro&) {
        throw;
    } catch (const EZUDaTEFErro& e) {
        f.DoException(e.mensagem());
    }
    f.GravarLog(QStringLiteral("   Inicializado Elgin"));
    TZUDaTEFAPIClass::Inicializar();
}

void TZUDaTEFAPIClassElgin::IniciarOperacao()
{
    if (m_inFluxoAPI)
        return;
    TZUDaTEFAPI& f = *m_facade;
    const TZUDaTEFAPIDadosAutomacao& a = f.DadosAutomacao;
    const TZUDaTEFAPIDadosTerminal& t = f.DadosTerminal;
    QJsonObject j;
    j.insert(QStringLiteral("aplicacao"), a.NomeAplicacao());
    j.insert(QStringLiteral("aplicacao_tela"), a.NomeAplicacao());
    j.insert(QStringLiteral("versao"), a.VersaoAplicacao());
    j.insert(QStringLiteral("estabelecimento"), f.DadosEstabelecimento.RazaoSocial());
    j.insert(QStringLiteral("loja"), t.CodFilial);
    j.insert(QStringLiteral("terminal"), t.CodTerminal);
    j.insert(QStringLiteral("nomeAC"), a.NomeSoftwareHouse());
    j.insert(QStringLiteral("textoPinpad"), a.MensagemPinPad.isEmpty() ? a.NomeAplicacao() : a.MensagemPinPad);
    j.insert(QStringLiteral("versaoAC"), a.VersaoAplicacao());
    j.insert(QStringLiteral("nomeEstabelecimento"), f.DadosEstabelecimento.RazaoSocial());
    j.insert(QStringLiteral("identificadorPontoCaptura"), t.CodTerminal);
    const QJsonObject r = U::jsonify(m_api.IniciarOperacaoTEF(U::stringify(j)));
    m_sequencial = str(r, "tef.sequencial");
    const QString retorno = str(r, "tef.retorno");
    m_inFluxoAPI = retorno == QLatin1String("0") || retorno == QLatin1String("1");
}

void TZUDaTEFAPIClassElgin::FinalizarOperacao()
{
    m_api.FinalizarOperacaoTEF(1);
    m_inFluxoAPI = false;
}

void TZUDaTEFAPIClassElgin::PrepararOperacao(TZUDaTEFAPIMetodo metodo)
{
    TZUDaTEFAPIClass::PrepararOperacao(metodo);
    IniciarOperacao();
}

void TZUDaTEFAPIClassElgin::EncerrarOperacao()
{
    try {
        TZUDaTEFAPIClass::EncerrarOperacao();
    } catch (...) {
        FinalizarOperacao();
        throw;
    }
    FinalizarOperacao();
}

void TZUDaTEFAPIClassElgin::DesInicializar()
{
    if (!Inicializado())
        return;
    FinalizarOperacao();
    m_facade->GravarLog(QStringLiteral("TZUDaTEFAPIClassElgin.DesInicializar"));
    m_api.setInicializada(false);
    TZUDaTEFAPIClass::DesInicializar();
}

void TZUDaTEFAPIClassElgin::InterpretarRespostaAPI()
{
    TZUDaTEFResp& r = m_facade->UltimaRespostaTEF();
    m_facade->GravarLog(r.Conteudo().texto());
    r.ViaClienteReduzida = m_facade->DadosAutomacao.ImprimeViaClienteReduzida;
    r.ConteudoToProperty();
}

bool TZUDaTEFAPIClassElgin::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                             const TZUDaTEFTiposCartao& cartoesAceitos,
                                             TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                             const QDateTime&, const QString&)
{
    if (!Inicializado())
        Inicializar();
    m_sequencial = U::incrementarSequencial(m_sequencial);
    using T = TZUDaTEFTipoCartao;
    int codigo = 0;
    if (cartoesAceitos.size() == 1) {
        switch (*cartoesAceitos.begin()) {
        case T::teftcCredito: codigo = 1; break;
        case T::teftcDebito: codigo = 2; break;
        case T::teftcVoucher: codigo = 3; break;
        case T::teftcFrota: codigo = 4; break;
        case T::teftcPrivateLabel: codigo = 5; break;
        default: break;
        }
    }
    if (ComunicacaoPOS)
        codigo += 40;
    m_modPagamento = modalidade;
    bool resultado = false;
    try {
        m_facade->GravarLog(QStringLiteral("Vender: ") + m_sequencial);
        QJsonObject j;
        j.insert(QStringLiteral("sequencial"), m_sequencial);
        j.insert(QStringLiteral("valorTotal"), U::RemoveNonNumericChars(valorBrasileiro(valorPagto)));
        if (codigo == 1 || codigo == 5)
            j.insert(QStringLiteral("tipoCartao"), QStringLiteral("Credito"));
        else if (codigo >= 2 && codigo <= 4)
            j.insert(QStringLiteral("tipoCartao"), QStringLiteral("Debito"));
        using Fi = TZUDaTEFModalidadeFinanciamento;
        const auto parcelado = [&](const char* tipo) {
            j.insert(QStringLiteral("formaPagamento"), QStringLiteral("Parcelado"));
            j.insert(QStringLiteral("tipoFinanciamento"), QString::fromLatin1(tipo));
            if (parcelas >= 2)
                j.insert(QStringLiteral("numeroParcelas"), QString::number(parcelas));
        };
        switch (financiamento) {
        case Fi::tefmfAVista: j.insert(QStringLiteral("formaPagamento"), QStringLiteral("A vista")); break;
        case Fi::tefmfParceladoEmissor: parcelado("Administradora"); break;
        case Fi::tefmfParceladoEstabelecimento: parcelado("Estabelecimento"); break;
        case Fi::tefmfPredatado: j.insert(QStringLiteral("formaPagamento"), QStringLiteral("Pre-datado")); break;
        default: break;
        }
        const QString envio = U::stringify(j);
        const QString resposta = m_modPagamento == TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual
                                     ? m_api.RealizarPixTEF(envio, true)
                                     : m_api.RealizarPagamentoTEF(codigo, envio, true);
        m_facade->GravarLog(QStringLiteral("  Vender: ") + U::stringify(U::jsonify(resposta)));
        m_facade->GravarLog(QStringLiteral("vender:") + resposta);
        resultado = tratarRetornoOperacao(resposta);
    } catch (...) {
        m_modPagamento = TZUDaTEFModalidadePagamento::tefmpNaoDefinido;
        FinalizarOperacao();
        throw;
    }
    m_modPagamento = TZUDaTEFModalidadePagamento::tefmpNaoDefinido;
    FinalizarOperacao();
    return resultado;
}

bool TZUDaTEFAPIClassElgin::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    return EfetuarAdministrativa(U::OperacaoAdminToElgin(operacaoAdm));
}

bool TZUDaTEFAPIClassElgin::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    const int codigo = platform::intOrZero(codOperacaoAdm);
    m_sequencial = U::incrementarSequencial(m_sequencial);
    m_facade->GravarLog(QStringLiteral("Administrativo: ") + QString::number(codigo) + QStringLiteral(", seq:") + m_sequencial);
    QJsonObject j;
    j.insert(QStringLiteral("sequencial"), m_sequencial);
    const QString resposta = m_api.RealizarAdmTEF(codigo, U::stringify(j), true);
    m_facade->GravarLog(QStringLiteral("  Resultado: ") + U::stringify(U::jsonify(resposta)));
    return tratarRetornoOperacao(resposta);
}

bool TZUDaTEFAPIClassElgin::CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                                              const QDateTime& dataHoraTransacao, const Decimal& valor,
                                              const QString& codigoFinalizacao, const QString& rede)
{
    m_facade->GravarLog(QStringLiteral("CancelarTransacao( ") + nsu + QStringLiteral(", ") + codigoAutorizacaoTransacao
                        + QStringLiteral(", ") + dataHoraTransacao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                        + QStringLiteral(", ") + valorBrasileiro(valor) + QStringLiteral(", ") + codigoFinalizacao
                        + QStringLiteral(", ") + rede + QStringLiteral(" )"));
    m_sequencial = U::incrementarSequencial(m_sequencial);
    QJsonObject j;
    j.insert(QStringLiteral("sequencial"), m_sequencial);
    j.insert(QStringLiteral("transacao_data"), dataHoraTransacao.toString(QStringLiteral("dd/MM/yy")));
    j.insert(QStringLiteral("transacao_nsu"), nsu);
    j.insert(QStringLiteral("transacao_valor"), U::FloatToJsonString(valor));
    m_facade->GravarLog(QStringLiteral("CancelarTransacao Payload:") + U::stringify(j));
    const QString resposta = m_api.RealizarAdmTEF(U::OperacaoAdminToElginInt(TZUDaTEFOperacao::tefopCancelamento),
                                                  U::stringify(j), true);
    const bool r = tratarRetornoOperacao(resposta);
    m_facade->GravarLog(QStringLiteral("  Resultado: ")
                        + static_cast<TZUDaTEFRespElgin&>(m_facade->UltimaRespostaTEF()).Resposta());
    return r;
}

bool TZUDaTEFAPIClassElgin::tratarRetornoOperacao(const QString& resposta)
{
    TZUDaTEFAPI& f = *m_facade;
    f.UltimaRespostaTEF().Clear();
    QString final_ = resposta;
    if (U::getRetorno(resposta).isEmpty()) {
        final_ = ProcessarColeta(U::jsonify(resposta));
        f.GravarLog(QStringLiteral("tratarRetornoOperacao:") + final_);
        f.GravarLog(QStringLiteral("Conclusão da coleta..."));
    }
    auto& r = static_cast<TZUDaTEFRespElgin&>(f.UltimaRespostaTEF());
    r.setResposta(final_);
    f.GravarLog(QStringLiteral("Resposta Coleta:\r") + r.Resposta());
    const QString retorno = U::getRetorno(final_);
    if (retorno == QLatin1String("0")) {
        // Confirmed by the component once the response is stored (at once, or when the sale is
        // recorded), never before: a stop in between leaves it to be settled at the next start.
        f.GravarLog(QStringLiteral("TRANSAÇÃO OK, INICIANDO CONFIRMAÇÃO..."));
        m_sequencial = U::getSequencial(final_);
        return true;
    }
    if (retorno == QLatin1String("1")) {
        f.GravarLog(QStringLiteral("TRANSAÇÃO OK"));
        return true;
    }
    f.GravarLog(retorno.isEmpty() ? QStringLiteral("ERRO AO COLETAR DADOS") : QStringLiteral("ERRO NA TRANSAÇÃO"));
    return false;
}

QString TZUDaTEFAPIClassElgin::ProcessarColeta(QJsonObject requisicao)
{
    TZUDaTEFAPI& f = *m_facade;
    for (;;) {
        const int codigo = U::getIntegerValue(requisicao, QStringLiteral("codigo"));
        const QString mensagem = str(requisicao, "mensagem");
        const QString coletaRetorno = str(requisicao, "tef.automacao_coleta_retorno");
        const QString coletaSequencial = str(requisicao, "tef.automacao_coleta_sequencial");
        const QString resultado = str(requisicao, "tef.mensagemResultado");
        const QString coletaTipo = str(requisicao, "tef.automacao_coleta_tipo");
        const QString coletaOpcao = str(requisicao, "tef.automacao_coleta_opcao");
        const QString mascara = str(requisicao, "tef.automacao_coleta_mascara");
        f.GravarLog(resultado.toUpper());
        const bool qrcode = resultado.startsWith(QLatin1String("QRCODE"), Qt::CaseInsensitive);
        if (coletaRetorno != QLatin1String("0") && !qrcode) {
            if (codigo != 0 && codigo != 1 && !mensagem.isEmpty() && f.QuandoExibirMensagem)
                f.QuandoExibirMensagem(mensagem, TZUDaTEFAPITela::telaOperador, 30000);
            return U::stringify(requisicao);
        }
        QJsonObject resposta;
        resposta.insert(QStringLiteral("automacao_coleta_retorno"), coletaRetorno);
        resposta.insert(QStringLiteral("automacao_coleta_sequencial"), coletaSequencial);
        bool oculto = false;
        const auto informar = [&](const QString& valor) {
            if (!m_cancelarColeta.isEmpty()) {
                resposta.insert(QStringLiteral("automacao_coleta_retorno"), m_cancelarColeta);
                m_cancelarColeta.clear();
            }
            resposta.insert(QStringLiteral("automacao_coleta_informacao"), valor);
        };
        if (!coletaTipo.isEmpty() && coletaOpcao.isEmpty()) {
            TZUDaTEFAPIDefinicaoCampo d;
            d.TituloPergunta = resultado;
            d.MascaraDeCaptura = mascara;
            d.OcultarDadosDigitados = resultado.toUpper() == QLatin1String("SENHA");
            using E = TZUDaTEFAPITiposEntrada;
            if (coletaTipo == QLatin1String("*")) {
                d.TipoDeEntrada = E::tedTodos;
                d.OcultarDadosDigitados = true;
            } else if (coletaTipo == QLatin1String("A")) {
                d.TipoDeEntrada = E::tedAlfabetico;
            } else if (coletaTipo == QLatin1String("D")) {
                d.TipoDeEntrada = E::tedTodos;
            } else if (coletaTipo == QLatin1String("N")) {
                d.TipoDeEntrada = E::tedNumerico;
            } else if (coletaTipo == QLatin1String("X")) {
                d.TipoDeEntrada = E::tedAlfaNum;
            } else {
                d.TipoDeEntrada = E::tedApenasLeitura;
            }
            oculto = d.OcultarDadosDigitados;
            f.GravarLog(QStringLiteral("  tef.mensagemResultado: ") + resultado);
            QString valor;
            bool validado = true, cancelado = false;
            if (f.QuandoPerguntarCampo)
                f.QuandoPerguntarCampo(d, valor, validado, cancelado);
            if (cancelado)
                m_cancelarColeta = QStringLiteral("9");
            informar(valor);
        } else if (!coletaTipo.isEmpty()) {
            QStringList opcoes;
            U::Split(QLatin1Char(';'), coletaOpcao, opcoes);
            QStringList itens;
            QString textoOpcoes;
            for (int i = 0; i < opcoes.size(); ++i) {
                itens << QStringLiteral("[%1]%2").arg(i).arg(opcoes.at(i).toUpper());
                textoOpcoes += itens.last() + QLatin1Char('\n');
                f.GravarLog(QStringLiteral("[%1] %2").arg(i).arg(opcoes.at(i).toUpper()));
            }
            int item = -1;
            if (f.QuandoPerguntarMenu)
                f.QuandoPerguntarMenu(resultado, itens, item);
            f.GravarLog(QStringLiteral("  ") + resultado + QLatin1Char('\n') + textoOpcoes);
            QString valor;
            if (item < 0)
                m_cancelarColeta = QStringLiteral("9");
            else if (item < opcoes.size())
                valor = opcoes.at(item);
            informar(valor);
        } else if (!resultado.trimmed().isEmpty()) {
            if (!qrcode) {
                f.GravarLog(QStringLiteral("Mensagem Operador:") + resultado);
                if (f.QuandoExibirMensagem)
                    f.QuandoExibirMensagem(resultado, TZUDaTEFAPITela::telaOperador, -30000);
            } else {
                f.GravarLog(QStringLiteral("Mensagem Operador: QRcode"));
                if (f.QuandoExibirQRCode)
                    f.QuandoExibirQRCode(resultado);
                bool cancelar = false;
                if (f.QuandoEsperarOperacao)
                    f.QuandoEsperarOperacao(TZUDaTEFAPIOperacaoAPI::opapiLeituraQRCode, cancelar);
                if (cancelar) {
                    m_cancelarColeta = QStringLiteral("9");
                    resposta.insert(QStringLiteral("automacao_coleta_retorno"), QStringLiteral("9"));
                }
            }
        }
        const QString envio = U::stringify(resposta);
        // A password typed for the library reaches it, never the log.
        QString envioLog;
        if (oculto) {
            QJsonObject mascarada = resposta;
            mascarada.insert(QStringLiteral("automacao_coleta_informacao"), QStringLiteral("********"));
            envioLog = U::stringify(mascarada);
        }
        QString nova;
        const auto verificaFim = [&] {
            f.GravarLog(QStringLiteral("verifica fim da coleta"));
            f.GravarLog(QStringLiteral("sroot:") + U::stringify(requisicao));
            f.GravarLog(QStringLiteral("Payload:") + (envioLog.isEmpty() ? envio : envioLog));
            if (codigo != 0 && codigo != 1 && f.QuandoExibirMensagem)
                f.QuandoExibirMensagem(mensagem, TZUDaTEFAPITela::telaOperador, 5000);
            const int cr = coletaRetorno.toInt();
            if (cr != 0 && cr != 1 && f.QuandoExibirMensagem)
                f.QuandoExibirMensagem(resultado, TZUDaTEFAPITela::telaOperador, 5000);
        };
        try {
            if (OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdPagamento) {
                nova = m_modPagamento == TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual
                           ? m_api.RealizarPixTEF(envio, false, envioLog)
                           : m_api.RealizarPagamentoTEF(0, envio, false, envioLog);
            } else {
                nova = m_api.RealizarAdmTEF(0, envio, false, envioLog);
            }
        } catch (...) {
            verificaFim();
            throw;
        }
        verificaFim();
        requisicao = U::jsonify(nova);
        if (!str(requisicao, "tef.retorno").isEmpty())
            return U::stringify(requisicao);
    }
}

void TZUDaTEFAPIClassElgin::FinalizarTransacao(const QString&, const QString&, const QString& codigoFinalizacao,
                                               TZUDaTEFStatusTransacao status)
{
    bool ok = false;
    const int id = codigoFinalizacao.trimmed().toInt(&ok);
    if (ok && id >= 0)
        m_api.ConfirmarOperacaoTEF(id, statusConfirma(status) ? 1 : 0);
}

// A charge left waiting by a stopped program is confirmed or undone by its sequence number.
void TZUDaTEFAPIClassElgin::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const TZUDaTEFResp& u = m_facade->UltimaRespostaTEF();
    FinalizarTransacao(u.Rede, u.NSU, u.Finalizacao, status);
}

void TZUDaTEFAPIClassElgin::AbortarTransacaoEmAndamento()
{
    m_cancelarColeta = QStringLiteral("9");
    m_facade->GravarLog(QStringLiteral("CancelarOperacao: ") + m_sequencial);
    m_api.ConfirmarOperacaoTEF(sequencialInteiro(), 0);
}

QString TZUDaTEFAPIClassElgin::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int, qint16, qint16)
{
    using D = TZUDaTEFAPIDadoPinPad;
    int tipo = 0;
    switch (tipoDado) {
    case D::dpFone: case D::dpRedFone: case D::dpDDDeFone: case D::dpRedDDDeFone: tipo = 4; break;
    case D::dpCPF: case D::dpRedCPF: tipo = 2; break;
    case D::dpRG: case D::dpRedRG: tipo = 1; break;
    case D::dpCNPJ: case D::dpRedCNPJ: tipo = 3; break;
    default:
        m_facade->DoException(QStringLiteral("Captura Tipo: %1 não suportada por: %2").arg(nomeEnum(tipoDado), NomeClasse()));
    }
    TZUDaTEFAPI& f = *m_facade;
    QString valor;
    try {
        Inicializar();
        const QJsonObject r = U::jsonify(m_api.RealizarColetaPinPad(tipo, ConfirmaColeta));
        bool ok = false;
        int retorno = str(r, "tef.retorno").toInt(&ok);
        if (!ok)
            retorno = -1;
        if (retorno == 1) {
            valor = str(r, "tef.resultadoCapturaPinPad");
            f.GravarLog(QStringLiteral("  tef.resultadoCapturaPinPad: (%1 caracteres)").arg(valor.size()));
        } else {
            f.GravarLog(retorno <= 0 ? str(r, "tef.mensagemResultado") : str(r, "mensagem"));
        }
        if (!valor.isEmpty() && !ConfirmaColeta) {
            const QString formatado = tipo == 1   ? U::FormatRG(valor)
                                      : tipo == 2 ? U::FormatCPF(valor)
                                      : tipo == 3 ? U::FormatCNPJ(valor)
                                                  : U::FormatPhone(valor);
            const QString resposta = m_api.ConfirmarCapturaPinPad(tipo, formatado);
            const QJsonObject c = U::jsonify(resposta);
            const int rc = str(c, "tef.retorno").toInt();
            if (rc == 1) {
                valor = str(c, "tef.resultadoCapturaPinPad");
                f.GravarLog(QStringLiteral("  ConfirmarCapturaPinPad: (%1 caracteres)").arg(valor.size()));
            } else {
                f.GravarLog(rc > 1 ? str(c, "mensagem") : str(c, "tef.mensagemResultado"));
                valor.clear();
            }
        }
    } catch (...) {
        DesInicializar();
        throw;
    }
    DesInicializar();
    return valor;
}

} // namespace kiv::payments::tef::elgin

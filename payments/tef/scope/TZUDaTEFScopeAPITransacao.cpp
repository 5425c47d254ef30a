// The transaction half of the Scope library object: starting an operation, the collection loop
// that answers the library's steps, and the fields the transaction returned.
#include "payments/tef/TZUDaTEFResp.h"
#include "payments/tef/scope/ScopeTextos.h"
#include "payments/tef/scope/TZUDaTEFScopeAPI.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <vector>

namespace kiv::payments::tef::scope {

namespace {

constexpr int kAguardando = 65024;   // FE00
constexpr int kErroColeta = 65338;   // FF3A
constexpr int kMensagens = 65296;    // FF10
constexpr int kSemSuspensa = 65028;  // FE04
constexpr int kAcaoPerguntar = 99;

QString hex4(qint64 v)
{
    return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString juntar(const QString& a, const QString& b)
{
    return QString(a + QStringLiteral("\r\n") + b).trimmed();
}

// What a card field may be logged as: the number masked, the expiry not at all.
QString textoParaLog(int mascara, quint32 bit, const QString& texto)
{
    if (mascara == 1 && bit == 0x1)
        return mascararPAN(texto);
    if ((mascara == 1 && bit == 0x20) || (mascara == 4 && bit == 0x2))
        return texto.isEmpty() ? texto : QStringLiteral("****");
    return texto;
}

QString oculto(const QByteArray& dados)
{
    return QString(dados.size(), QLatin1Char('*'));
}

} // namespace

void TZUDaTEFScopeAPI::gravarDado(const QString& nome, const QString& valor)
{
    const QString prefixo = nome + QLatin1Char('=');
    for (int i = 0; i < DadosDaTransacao.size(); ++i)
        if (DadosDaTransacao.at(i).startsWith(prefixo)) {
            DadosDaTransacao[i] = prefixo + valor;
            return;
        }
    DadosDaTransacao.append(prefixo + valor);
}

QString TZUDaTEFScopeAPI::dado(const QString& nome) const
{
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString& l : DadosDaTransacao)
        if (l.startsWith(prefixo))
            return l.mid(prefixo.size());
    return {};
}

int TZUDaTEFScopeAPI::IniciarTransacao(TZUDaTEFScopeOperacao operacao, const QString& param1, const QString& param2,
                                       const QString& param3, const QString& param4)
{
    GravarLog(QStringLiteral("IniciarTransacao( ") + nomeEnum(operacao) + QStringLiteral(", ") + param1
              + QStringLiteral(", ") + param2 + QStringLiteral(", ") + param3 + QStringLiteral(", ") + param4
              + QStringLiteral(" )"));
    verificarCarregada();
    if (m_emTransacao)
        doException(QStringLiteral("Transação já foi iniciada"));
    if (!m_sessaoAberta)
        AbrirSessaoTEF();
    DadosDaTransacao.clear();
    const QByteArray p1 = param1.toLatin1(), p2 = param2.toLatin1();
    const auto n16 = [](const QString& t) { return static_cast<std::uint16_t>(platform::longOrZero(t)); };
    using O = TZUDaTEFScopeOperacao;
    QString desc;
    std::int32_t ret = 0;
    const auto dois = [&](const char* nome) -> QString {
        return QString::fromLatin1(nome) + QStringLiteral("( ") + param1 + QStringLiteral(", ") + param2
               + QStringLiteral(" )");
    };
    switch (operacao) {
    case O::scoMenu:
        desc = QStringLiteral("ScopeMenu( 0 )");
        GravarLog(desc);
        ret = m_f.ScopeMenu(0);
        break;
    case O::scoCredito:
        desc = dois("ScopeCompraCartaoCredito");
        GravarLog(desc);
        ret = m_f.ScopeCompraCartaoCredito(p1.constData(), p2.constData());
        break;
    case O::scoDebito:
        desc = QStringLiteral("ScopeCompraCartaoDebito( ") + param1 + QStringLiteral(" )");
        GravarLog(desc);
        ret = m_f.ScopeCompraCartaoDebito(p1.constData());
        break;
    case O::scoCarteiraVirtual:
        desc = QStringLiteral("ScopeCarteiraVirtualEx2( ") + QStringList{param1, param2, param3, param4}.join(QStringLiteral(", "))
               + QStringLiteral(" )");
        GravarLog(desc);
        ret = m_f.ScopeCarteiraVirtualEx2(p1.constData(), n16(param2), n16(param3), n16(param4));
        break;
    case O::scoPagto:
        desc = QStringLiteral("ScopePagamentoConta( ") + param1 + QStringLiteral(" )");
        GravarLog(desc);
        ret = m_f.ScopePagamentoConta(n16(param1));
        break;
    case O::scoConsCDC:
        desc = dois("ScopeConsultaCDC");
        GravarLog(desc);
        ret = m_f.ScopeConsultaCDC(p1.constData(), p2.constData());
        break;
    case O::scoCheque:
        desc = QStringLiteral("ScopeConsultaCheque( ") + param1 + QStringLiteral(" )");
        GravarLog(desc);
        ret = m_f.ScopeConsultaCheque(p1.constData());
        break;
    case O::scoCanc: {
        QString valor = param1;
        if (platform::longOrZero(param1) <= 0) {
            TParam_Coleta_Ext param;
            std::memset(&param, 0, sizeof param);
            param.FormatoDado = 14;
            QString resposta;
            quint8 acao = 0;
            if (OnPerguntaCampo)
                OnPerguntaCampo(QStringLiteral("Valor da Transação"), param, resposta, acao);
            if (acao != 0)
                return -1;
            valor = platform::wholeNumberText(platform::digitsOf(resposta));
        }
        desc = QStringLiteral("ScopeCancelamento( ") + valor + QStringLiteral(", ") + param2 + QStringLiteral(" )");
        GravarLog(desc);
        ret = m_f.ScopeCancelamento(valor.toLatin1().constData(), p2.constData());
        break;
    }
    case O::scoReimpComp:
        desc = QStringLiteral("ScopeReimpressaoOffLine");
        GravarLog(desc);
        ret = m_f.ScopeReimpressaoOffLine();
        break;
    case O::scoResVenda:
        desc = QStringLiteral("ScopeResumoVendas()");
        GravarLog(desc);
        ret = m_f.ScopeResumoVendas();
        break;
    case O::scoRecargaCel:
        desc = QStringLiteral("ScopeRecargaCelular");
        GravarLog(desc);
        ret = m_f.ScopeRecargaCelular();
        break;
    case O::scoPreAutCredito:
        desc = dois("ScopePreAutorizacaoCredito");
        GravarLog(desc);
        ret = m_f.ScopePreAutorizacaoCredito(p1.constData(), p2.constData());
        break;
    default:
        break;
    }
    logRetorno(ret);
    if (ret == 0) {
        gravarDado(QStringLiteral("SCOPE_COD_OPERACAO"), QString::number(static_cast<int>(operacao)));
        gravarDado(QStringLiteral("SCOPE_DESC_OPERACAO"), desc);
        m_emTransacao = true;
    }
    return ret;
}

int TZUDaTEFScopeAPI::ExecutarTransacao()
{
    GravarLog(QStringLiteral("ExecutarTransacao"));
    if (!m_emTransacao)
        doException(QStringLiteral("Transação não foi iniciada"));
    int status = 0;
    const auto encerrar = [&] {
        GravarLog(QStringLiteral("ExecutarTransacao: $") + hex4(status));
        gravarDado(QStringLiteral("STATUS"), QString::number(status));
        m_emTransacao = false;
        RespostasPorEstados.clear();
    };
    try {
        m_ultimaMsgCliente.clear();
        m_ultimaMsgOperador.clear();
        exibirMensagem(QStringLiteral("Transação em Andamento"), TZUDaTEFScopeTerminalMensagem::tmOperador, -1);
        for (;;) {
            GravarLog(QStringLiteral("ScopeStatus()"));
            status = m_f.ScopeStatus();
            GravarLog(QStringLiteral("  ret: ") + QString::number(status) + QStringLiteral(" - $") + hex4(status));
            if (status == kErroColeta)
                break;
            if (status == kAguardando) {
                aguardar();
                continue;
            }
            if (status >= 64764 && status <= 64766) {
                QString cliente, operador;
                ultimasMensagens(cliente, operador);
                if (!cliente.isEmpty() && cliente != m_ultimaMsgCliente) {
                    exibirMensagem(cliente, TZUDaTEFScopeTerminalMensagem::tmCliente, -1);
                    m_ultimaMsgCliente = cliente;
                }
                if (!operador.isEmpty() && operador != m_ultimaMsgOperador) {
                    exibirMensagem(operador, TZUDaTEFScopeTerminalMensagem::tmOperador, -1);
                    m_ultimaMsgOperador = operador;
                }
                const bool cancelar = transacaoEmAndamento(TZUDaTEFScopeEstadoOperacao::scoestFluxoAPI);
                EnviarParametroTransacao(cancelar ? 2 : 0, status, {}, 0);
                continue;
            }
            if (status < 64512 || status > 64767)
                break;
            QByteArray resposta;
            int acao = 0;
            TParam_Coleta_Ext param;
            std::memset(&param, 0, sizeof param);
            coletar(status, resposta, acao, param);
            const int r = EnviarParametroTransacao(acao, status, resposta, 4);
            if (r == 0)
                continue;
            if (r == kMensagens) {
                QString cliente, operador;
                ultimasMensagens(cliente, operador);
                if (!cliente.isEmpty())
                    exibirMensagem(cliente, TZUDaTEFScopeTerminalMensagem::tmCliente, -1);
                if (!operador.isEmpty()) {
                    exibirMensagem(operador, TZUDaTEFScopeTerminalMensagem::tmOperador, -1);
                    exibirMensagem(operador, TZUDaTEFScopeTerminalMensagem::tmOperador, 0);
                }
                continue;
            }
            status = r;
            break;
        }
        if (!dado(QStringLiteral("QRCODE")).isEmpty() && OnExibeQRCode)
            OnExibeQRCode(QString());
        QString cliente, operador;
        ultimasMensagens(cliente, operador);
        if (operador.isEmpty() && status != 0)
            operador = QStringLiteral("Erro %1 ao Executar Operação:\r\n%2")
                           .arg(hex4(status), dado(QStringLiteral("SCOPE_DESC_OPERACAO")));
        if (!cliente.isEmpty())
            gravarDado(QStringLiteral("MSG_CLIENTE"), Escapar(cliente));
        if (!operador.isEmpty())
            gravarDado(QStringLiteral("MSG_OPERADOR"), Escapar(operador));
        if (status == 0)
            obterCamposTransacao();
    } catch (...) {
        encerrar();
        throw;
    }
    encerrar();
    return status;
}

void TZUDaTEFScopeAPI::coletar(int status, QByteArray& resposta, int& acao, TParam_Coleta_Ext& param)
{
    resposta.clear();
    acao = 0;
    // Each part only while nothing answered the step yet (nor cancelled it).
    const auto aberto = [&] { return resposta.isEmpty() && acao == 0; };
    const QString preparada = [&] {
        const QString prefixo = QString::number(status) + QLatin1Char('=');
        for (const QString& l : RespostasPorEstados)
            if (l.startsWith(prefixo))
                return l.mid(prefixo.size());
        return QString();
    }();
    if (!preparada.isEmpty()) {
        GravarLog(QStringLiteral("  RespostasPorEstados[") + hex4(status) + QStringLiteral("] = ") + preparada);
        resposta = preparada.toLatin1();
    }
    if (aberto() && status == 64647)
        perguntarMenu(1, resposta, acao);
    if (!aberto())
        return;
    parametrosColeta(status, param);
    mensagensDescricao(param, -1);
    if (param.FormatoDado == 16)
        perguntarMenu(5, resposta, acao);
    if (!aberto())
        return;
    const auto pinpad = [&](quint16 tipo, quint16 mi, quint16 ma) {
        resposta = ObterDadoPinPad(tipo, mi, ma, 30000).toLatin1();
    };
    switch (status) {
    case 64512: acao = kAcaoPerguntar; break;
    case 64514: case 64539: case 64582: obterCupons(); break;
    case 64520: obterCheque(); break;
    case 64521: case 64540: case 64637: perguntaSimNao(param, resposta, acao); break;
    case 64526:
        param.FormatoDado = 90;
        acao = kAcaoPerguntar;
        break;
    case 64541:
        perguntaSimNao(param, resposta, acao);
        if (resposta == "0" && acao == 0)
            acao = 2;
        break;
    case 64558: valoresRecarga(param, resposta, acao); break;
    case 64624: operadorasRecarga(resposta, acao); break;
    case 64645: acao = PermitirCartaoDigitado ? kAcaoPerguntar : 2; break;
    case 64647: break;
    case 64651: obterValeGas(); break;
    case 64656: pinpad(1, 3, 3); break;
    case 64657: pinpad(3, 8, 9); break;
    case 64693: pinpad(2, 3, 3); break;
    case 64700: pinpad(5, 10, 11); break;
    case 64701: pinpad(6, 10, 11); break;
    case 64702: case 64714: case 64715: acao = 2; break;
    case 64755: obterQRCode(); break;
    case 64767: mensagensDescricao(param, 0); break;
    default: acao = kAcaoPerguntar; break;
    }
    if (acao != kAcaoPerguntar)
        return;
    mensagensDescricao(param, -1);
    acao = 0;
    QString r = QString::fromLatin1(resposta);
    quint8 a = 0;
    if (OnPerguntaCampo)
        OnPerguntaCampo(juntar(textoCampo(param.MsgOp1), textoCampo(param.MsgOp2)), param, r, a);
    resposta = r.toLatin1();
    acao = a;
}

void TZUDaTEFScopeAPI::parametrosColeta(int status, TParam_Coleta_Ext& param)
{
    std::memset(&param, 0, sizeof param);
    if ((status == 64763 || status == 64756) && m_f.ScopeGetParamExt) {
        GravarLog(QStringLiteral("ScopeGetParamExt( %1 )").arg(status));
        const std::int32_t ret = m_f.ScopeGetParamExt(static_cast<std::uint16_t>(status), &param);
        logRetorno(ret);
        if (ret != 0)
            TratarErroScope(ret);
        GravarLog(QStringLiteral("Param_Coleta_Ext."));
        GravarLog(QStringLiteral("  FormatoDado: %1").arg(param.FormatoDado));
        GravarLog(QStringLiteral("  HabTeclas: %1").arg(param.HabTeclas));
        GravarLog(QStringLiteral("  CodBandeira: ") + textoCampo(param.CodBandeira));
        GravarLog(QStringLiteral("  CodRede: ") + textoCampo(param.CodRede));
        GravarLog(QStringLiteral("  MsgOp1: ") + textoCampo(param.MsgOp1));
        GravarLog(QStringLiteral("  MsgOp2: ") + textoCampo(param.MsgOp2));
        GravarLog(QStringLiteral("  MsgCl1: ") + textoCampo(param.MsgCl1));
        GravarLog(QStringLiteral("  MsgCl2: ") + textoCampo(param.MsgCl2));
        GravarLog(QStringLiteral("  UsaExt: %1").arg(param.UsaExt));
        GravarLog(QStringLiteral("  UsaLimites: %1").arg(param.UsaLimites));
        GravarLog(QStringLiteral("  Limite.Inferior: ") + textoCampo(param.Limite.Inferior));
        GravarLog(QStringLiteral("  Limite.Superior: ") + textoCampo(param.Limite.Superior));
        GravarLog(QStringLiteral("  IdColetaExt: %1").arg(param.IdColetaExt));
    } else {
        Param_Coleta p;
        std::memset(&p, 0, sizeof p);
        GravarLog(QStringLiteral("ScopeGetParam( %1 )").arg(status));
        const std::int32_t ret = m_f.ScopeGetParam(static_cast<std::uint16_t>(status), &p);
        logRetorno(ret);
        if (ret != 0)
            TratarErroScope(ret);
        param.FormatoDado = static_cast<std::uint8_t>(p.FormatoDado & 0xFF);
        param.HabTeclas = static_cast<std::uint8_t>(p.HabTeclas & 0xFF);
        copiarCampo(param.CodBandeira, QByteArray::number(p.Bandeira).rightJustified(3, '0'));
        std::memcpy(param.MsgOp1, p.MsgOp1, 64);
        std::memcpy(param.MsgOp2, p.MsgOp2, 64);
        std::memcpy(param.MsgCl1, p.MsgCl1, 64);
        std::memcpy(param.MsgCl2, p.MsgCl2, 64);
        std::memcpy(param.Reservado, p.Reservado, 97);
        GravarLog(QStringLiteral("Param_Coleta."));
        GravarLog(QStringLiteral("  Bandeira: %1").arg(p.Bandeira));
        GravarLog(QStringLiteral("  FormatoDado: %1").arg(p.FormatoDado));
        GravarLog(QStringLiteral("  HabTeclas: %1").arg(p.HabTeclas));
        GravarLog(QStringLiteral("  MsgOp1: ") + textoCampo(p.MsgOp1));
        GravarLog(QStringLiteral("  MsgOp2: ") + textoCampo(p.MsgOp2));
        GravarLog(QStringLiteral("  MsgCl1: ") + textoCampo(p.MsgCl1));
        GravarLog(QStringLiteral("  MsgCl2: ") + textoCampo(p.MsgCl2));
        // the working key and the card number never reach the log in the clear
        GravarLog(QStringLiteral("  WrkKey: ") + (textoCampo(p.WrkKey).isEmpty() ? QString() : QStringLiteral("****")));
        GravarLog(QStringLiteral("  PosMasterKey: %1").arg(p.PosMasterKey));
        GravarLog(QStringLiteral("  PAN: ") + mascararPAN(textoCampo(p.PAN)));
        GravarLog(QStringLiteral("  UsaCriptoPinpad: %1").arg(p.UsaCriptoPinpad));
        GravarLog(QStringLiteral("  IdModoPagto: %1").arg(p.IdModoPagto));
        GravarLog(QStringLiteral("  AceitaCartaoDigitado: %1").arg(p.AceitaCartaoDigitado));
    }
    const qint64 bandeira = platform::longOrZero(textoCampo(param.CodBandeira));
    if (bandeira > 0) {
        GravarLog(QStringLiteral("  coletando Bandeira: ") + QString::number(bandeira));
        gravarDado(QStringLiteral("BANDEIRA"), QString::number(bandeira));
    }
}

void TZUDaTEFScopeAPI::mensagensDescricao(const TParam_Coleta_Ext& param, int msOperador)
{
    const QString cliente = juntar(textoCampo(param.MsgCl1), textoCampo(param.MsgCl2));
    const QString operador = juntar(textoCampo(param.MsgOp1), textoCampo(param.MsgOp2));
    if (!cliente.isEmpty())
        exibirMensagem(cliente, TZUDaTEFScopeTerminalMensagem::tmCliente, -1);
    if (!operador.isEmpty())
        exibirMensagem(operador, TZUDaTEFScopeTerminalMensagem::tmOperador, msOperador);
}

void TZUDaTEFScopeAPI::ultimasMensagens(QString& cliente, QString& operador)
{
    cliente.clear();
    operador.clear();
    Coleta_Msg m;
    std::memset(&m, 0, sizeof m);
    GravarLog(QStringLiteral("ScopeGetLastMsg()"));
    const std::int32_t ret = m_f.ScopeGetLastMsg(&m);
    logRetorno(ret);
    if (ret != 0)
        return;
    cliente = juntar(textoCampo(m.Cl1), textoCampo(m.Cl2));
    operador = juntar(textoCampo(m.Op1), textoCampo(m.Op2));
    GravarLog(QStringLiteral("Coleta_Msg."));
    GravarLog(QStringLiteral("  Op1: ") + textoCampo(m.Op1));
    GravarLog(QStringLiteral("  Op2: ") + textoCampo(m.Op2));
    GravarLog(QStringLiteral("  Cl1: ") + textoCampo(m.Cl1));
    GravarLog(QStringLiteral("  Cl2: ") + textoCampo(m.Cl2));
}

void TZUDaTEFScopeAPI::perguntarMenu(int tipo, QByteArray& resposta, int& acao)
{
    GravarLog(QStringLiteral("PerguntarMenu( %1 )").arg(tipo));
    resposta.clear();
    acao = 0;
    int tamanho = 0;
    switch (tipo) {
    case 1: tamanho = 1058; break;
    case 2: tamanho = 657; break;
    case 4: tamanho = 659; break;
    case 5: tamanho = 926; break;
    default: doException(QStringLiteral("Não implementado %1").arg(QStringLiteral("MNU_TAB_TIPO_SAVS")));
    }
    std::vector<char> b(static_cast<std::size_t>(tamanho), '\0');
    GravarLog(QStringLiteral("ScopeMenuRecuperaItens( %1, %2 )").arg(tipo).arg(tamanho));
    const std::int32_t ret =
        m_f.ScopeMenuRecuperaItens(static_cast<std::uint8_t>(tipo), b.data(), static_cast<std::uint16_t>(tamanho));
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
    const auto byte = [&](int i) { return static_cast<unsigned char>(b[static_cast<std::size_t>(i)]); };
    const bool estrutura = tipo == 1 ? byte(0) == 1 : tipo == 5 ? true : byte(0) == '0' + tipo;
    if (!estrutura)
        doException(QStringLiteral("Erro na estrutura do Menu retornado"));
    const auto item = [&](int offset) {
        if (offset + 41 > tamanho)
            return QString();
        return textoCampo(b.data() + offset, 41).trimmed();
    };
    QStringList opcoes;
    if (tipo == 1) {
        for (int i = 1; i <= byte(1) && 7 + 66 * (i - 1) + 41 <= tamanho; ++i)
            opcoes << item(7 + 66 * (i - 1));
    } else if (tipo == 2) {
        for (int i = 0; i < 16; ++i) {
            const QString t = item(1 + 41 * i);
            if (t.isEmpty())
                break;
            opcoes << t;
        }
    } else if (tipo == 4) {
        for (int i = 1; i <= byte(1) && 3 + 41 * i <= tamanho; ++i)
            opcoes << item(3 + 41 * (i - 1));
    } else {
        const int n = static_cast<int>(platform::longOrZero(QString::fromLatin1(b.data(), 2)));
        for (int i = 1; i <= n && 5 + 44 * (i - 1) + 41 <= tamanho; ++i)
            opcoes << item(5 + 44 * (i - 1));
    }
    int escolhido = -1;
    if (!opcoes.isEmpty()) {
        int sel = -1;
        if (OnExibeMenu)
            OnExibeMenu(QStringLiteral("Escolha uma opção"), opcoes, sel);
        if (sel == -2)
            acao = 1;
        else if (sel < 0 || sel >= opcoes.size())
            acao = 2;
        else {
            escolhido = sel;
            resposta = QByteArray::number(sel + 1);
        }
    }
    if (acao == 0) {
        GravarLog(QStringLiteral("ScopeMenuSelecionaItem( ") + QString::fromLatin1(resposta) + QStringLiteral(" )"));
        const std::int32_t r = m_f.ScopeMenuSelecionaItem(static_cast<std::uint8_t>(escolhido + 1));
        logRetorno(r);
        if (r != 0)
            TratarErroScope(r);
    }
}

void TZUDaTEFScopeAPI::perguntaSimNao(const TParam_Coleta_Ext& param, QByteArray& resposta, int& acao)
{
    resposta = "0";
    acao = 0;
    QString titulo = juntar(textoCampo(param.MsgOp1), textoCampo(param.MsgOp2));
    titulo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    titulo += QLatin1Char('?');
    titulo = titulo.left(titulo.indexOf(QLatin1Char('?')) + 1);
    int sel = 0;
    if (OnExibeMenu)
        OnExibeMenu(titulo, {QStringLiteral("SIM"), QStringLiteral("NÃO")}, sel);
    if (sel == -2)
        acao = 1;
    else if (sel == -1)
        acao = 2;
    else if (sel == 0)
        resposta = "1";
}

void TZUDaTEFScopeAPI::operadorasRecarga(QByteArray& resposta, int& acao)
{
    acao = 2;
    resposta.clear();
    std::vector<char> b(2002, '\0');
    GravarLog(QStringLiteral("ScopeRecuperaOperadorasRecCel( 3, 2002 )"));
    const std::int32_t ret = m_f.ScopeRecuperaOperadorasRecCel(3, b.data(), 2002);
    logRetorno(ret);
    if (ret != 0)
        return;
    std::int16_t n = 0;
    std::memcpy(&n, b.data(), 2);
    QStringList opcoes;
    for (int i = 0; i <= n && 2 + 23 * (i + 1) <= 2002; ++i) {
        std::int16_t codigo = 0;
        std::memcpy(&codigo, b.data() + 2 + 23 * i, 2);
        opcoes << QString::asprintf("%.3d - ", codigo) + textoCampo(b.data() + 4 + 23 * i, 21);
    }
    if (opcoes.isEmpty())
        return;
    int sel = 0;
    if (OnExibeMenu)
        OnExibeMenu(QStringLiteral("Escolha a Operadora"), opcoes, sel);
    if (sel == -2)
        acao = 1;
    else if (sel >= 0 && sel < opcoes.size()) {
        resposta = opcoes.at(sel).left(3).toLatin1();
        acao = 0;
    }
}

void TZUDaTEFScopeAPI::valoresRecarga(TParam_Coleta_Ext& param, QByteArray& resposta, int& acao)
{
    acao = 2;
    resposta.clear();
    std::vector<char> b(668, '\0');
    GravarLog(QStringLiteral("ScopeRecuperaValoresRecCel( 2, 668 )"));
    const std::int32_t ret = m_f.ScopeRecuperaValoresRecCel(2, b.data(), 668);
    logRetorno(ret);
    if (ret != 0)
        return;
    const char tipo = b[0];
    const int n = std::min<int>(static_cast<unsigned char>(b[25]), (386 - 26) / 36);
    if ((tipo == 'F' || tipo == 'T') && n > 0) {
        QStringList opcoes, valores;
        const auto reais = [](const QString& centavos) {
            return QString::asprintf("%5.2f", static_cast<double>(platform::longOrZero(centavos)) / 100.0);
        };
        for (int i = 0; i < n; ++i) {
            const char* e = b.data() + 26 + 36 * i;
            const QString valor = textoCampo(e, 12), bonus = textoCampo(e + 12, 12), custo = textoCampo(e + 24, 12);
            valores << valor;
            opcoes << QStringLiteral("Valor: R$ ") + reais(valor) + QStringLiteral(" Bonus: R$ ") + reais(bonus)
                          + QStringLiteral(" Custo: R$ ") + reais(custo);
        }
        int sel = 0;
        if (OnExibeMenu)
            OnExibeMenu(QStringLiteral("Selecione o Valor"), opcoes, sel);
        if (sel == -2)
            acao = 1;
        else if (sel >= 0 && sel < valores.size()) {
            resposta = valores.at(sel).trimmed().toLatin1();
            acao = 0;
        }
        return;
    }
    acao = kAcaoPerguntar;
    param.UsaLimites = 1;
    std::memcpy(param.Limite.Inferior, b.data() + 1, 12);
    std::memcpy(param.Limite.Superior, b.data() + 13, 12);
    if (!textoCampo(param.MsgCl2).isEmpty())
        std::memcpy(param.MsgCl2, b.data() + 386, 64);
}

void TZUDaTEFScopeAPI::obterCupons()
{
    std::vector<char> cab(1024, '\0'), cli(2048, '\0'), loja(2048, '\0'), red(2048, '\0');
    std::uint8_t linhas = 0;
    GravarLog(QStringLiteral("ScopeGetCupomEx()"));
    const std::int32_t ret =
        m_f.ScopeGetCupomEx(1024, cab.data(), 2048, cli.data(), 2048, loja.data(), 2048, red.data(), &linhas);
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
    const QString c = textoCampo(cab.data(), cab.size()), cl = textoCampo(cli.data(), cli.size()),
                  lj = textoCampo(loja.data(), loja.size()), rd = textoCampo(red.data(), red.size());
    GravarLog(QStringLiteral("Cabecalho: \r\n") + c);
    GravarLog(QStringLiteral("Cupom Loja: \r\n") + lj);
    GravarLog(QStringLiteral("Cupom Cliente: \r\n") + cl);
    GravarLog(QStringLiteral("Cupom Reduzido: ") + QString::number(linhas) + QStringLiteral(" linhas\r\n") + rd);
    gravarDado(QStringLiteral("CUPOM_LOJA"), Escapar(c + QStringLiteral("\r\n") + lj));
    gravarDado(QStringLiteral("CUPOM_CLIENTE"), Escapar(c + QStringLiteral("\r\n") + cl));
    gravarDado(QStringLiteral("CUPOM_REDUZIDO"), Escapar(rd));
    gravarDado(QStringLiteral("NUMLINHAS_REDUZIDO"), QString::number(linhas));
}

void TZUDaTEFScopeAPI::obterCheque()
{
    ScopeCheque ch;
    std::memset(&ch, 0, sizeof ch);
    GravarLog(QStringLiteral("ScopeGetCheque()"));
    const std::int32_t ret = m_f.ScopeGetCheque(&ch);
    logRetorno(ret);
    if (ret != 0)
        TratarErroScope(ret);
    const std::pair<const char*, QString> campos[] = {
        {"CHEQUE_BANCO", textoCampo(ch.Banco)},   {"CHEQUE_AGENCIA", textoCampo(ch.Agencia)},
        {"CHEQUE_NUMERO", textoCampo(ch.NumCheque)}, {"CHEQUE_VALOR", textoCampo(ch.Valor)},
        {"CHEQUE_DATA", textoCampo(ch.BomPara)},  {"CHEQUE_CODAUT", textoCampo(ch.CodAut)},
        {"CHEQUE_MUNICIP", textoCampo(ch.Municipio)}};
    for (const auto& [nome, valor] : campos)
        gravarDado(QString::fromLatin1(nome), valor);
    GravarLog(QStringLiteral("Dados do Cheque"));
    for (const auto& [nome, valor] : campos)
        GravarLog(QStringLiteral("  ") + QString::fromLatin1(nome) + QStringLiteral(": ") + valor);
}

void TZUDaTEFScopeAPI::obterValeGas()
{
    char b[100] = {};
    GravarLog(QStringLiteral("ScopeObtemConsultaValeGas()"));
    const std::int32_t ret = m_f.ScopeObtemConsultaValeGas(b);
    const QString valor = textoCampo(b);
    logRetorno(ret, QStringLiteral(", Valor: ") + valor);
    if (ret == 0)
        gravarDado(QStringLiteral("VALOR_VALE_GAS"), valor);
}

void TZUDaTEFScopeAPI::obterQRCode()
{
    const QString qr = obterCampo(4, 0x20);
    if (qr.isEmpty())
        return;
    gravarDado(QStringLiteral("QRCODE"), qr);
    if (OnExibeQRCode)
        OnExibeQRCode(qr);
}

QString TZUDaTEFScopeAPI::obterCampo(int mascara, quint32 bit)
{
    GravarLog(QStringLiteral("ScopeObtemHandle( 9 )"));
    const std::int32_t handle = m_f.ScopeObtemHandle(9);
    logRetorno(handle);
    if (handle <= 65535)
        TratarErroScope(handle);
    std::vector<char> b(4096, '\0');
    quint32 m[4] = {0, 0, 0, 0};
    m[mascara - 1] = bit;
    const std::int32_t ret = m_f.ScopeObtemCampoExt3(handle, m[0], m[1], m[2], m[3], 0, b.data());
    const QString t = textoCampo(b.data(), b.size());
    GravarLog(QStringLiteral("ScopeObtemCampoExt3( %1, $%2 )").arg(mascara).arg(QString::number(bit, 16).toUpper()));
    logRetorno(ret, QStringLiteral(", Buffer: ") + textoParaLog(mascara, bit, t));
    return t;
}

void TZUDaTEFScopeAPI::obterCamposTransacao()
{
    GravarLog(QStringLiteral("ScopeObtemHandle( 0 )"));
    const std::int32_t handle = m_f.ScopeObtemHandle(0);
    logRetorno(handle);
    if (handle <= 65535)
        TratarErroScope(handle);
    std::vector<char> b(40960, '\0');
    for (int mascara = 1; mascara <= 4; ++mascara) {
        GravarLog(QStringLiteral("-- Obtendo campos de Mask%1 --").arg(mascara));
        for (int bit = 0; bit < 32; ++bit) {
            if ((mascara == 1 && bit == 20) || (mascara == 4 && (bit == 5 || (bit >= 14 && bit <= 18))))
                continue;
            const quint32 valor = 1U << bit;
            std::fill(b.begin(), b.end(), '\0');
            quint32 m[4] = {0, 0, 0, 0};
            m[mascara - 1] = valor;
            const std::int32_t ret = m_f.ScopeObtemCampoExt3(handle, m[0], m[1], m[2], m[3], 0, b.data());
            const QString t = textoCampo(b.data(), b.size());
            const QString nome =
                QStringLiteral("mask%1-$%2").arg(mascara).arg(QString::number(valor, 16).toUpper().rightJustified(8, QLatin1Char('0')));
            GravarLog(QStringLiteral("ScopeObtemCampoExt3( ") + nome + QStringLiteral(" )"));
            logRetorno(ret, QStringLiteral(", Buffer: ") + textoParaLog(mascara, valor, t));
            DadosDaTransacao.append(nome + QLatin1Char('=') + t);
        }
    }
}

int TZUDaTEFScopeAPI::EnviarParametroTransacao(int acao, int codTipoColeta, const QByteArray& dados, quint16 dadosParam)
{
    verificarCarregada();
    // what the operator typed (passwords among it) stays out of the log
    GravarLog(QStringLiteral("ScopeResumeParam( %1, \"%2\", %3, %4 )")
                  .arg(codTipoColeta)
                  .arg(oculto(dados))
                  .arg(dadosParam)
                  .arg(acao));
    const std::int32_t ret = m_f.ScopeResumeParam(codTipoColeta, dados.constData(), dadosParam, acao);
    logRetorno(ret);
    if (ret != 0 && ret != kSemSuspensa && ret != kMensagens)
        TratarErroScope(ret);
    return ret;
}

void TZUDaTEFScopeAPI::AbortarTransacao()
{
    verificarCarregada();
    GravarLog(QStringLiteral("ScopeStatus()"));
    const std::int32_t status = m_f.ScopeStatus();
    logRetorno(status);
    try {
        EnviarParametroTransacao(2, status, {}, 0);
    } catch (...) {
        m_emTransacao = false;
        throw;
    }
    m_emTransacao = false;
}

} // namespace kiv::payments::tef::scope

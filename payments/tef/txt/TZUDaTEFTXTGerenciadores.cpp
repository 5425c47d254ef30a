#include "payments/tef/txt/TZUDaTEFTXTGerenciadores.h"

#include "payments/tef/paygo/TZUDaTEFPayGoTabelaRedes.h"

namespace kiv::payments::tef::txt {

namespace {

bool semATV(const QString& header)
{
    const QString h = header.trimmed().toUpper();
    return h == QLatin1String("ATV") || h == QLatin1String("CNF") || h == QLatin1String("NCN");
}

} // namespace

void TZUDaTEFTXTGerenciadorPadrao::PrepararRequisicao(const QString& header)
{
    if (Enviar_ATV_Antes && !semATV(header)) {
        // The caller's extra fields belong to the command, not to the "ATV" sent before it.
        const TZUDaTEFTXTArquivo guardados = ParamReq;
        ParamReq.Clear();
        ATV();
        ParamReq = guardados;
    }
    TZUDaTEFTXTBaseClass::PrepararRequisicao(header);
}

bool TZUDaTEFTXTGerenciadorPadrao::enviar(bool aguardaResposta)
{
    EnviarRequisicao(aguardaResposta);
    return aguardaResposta && Resp.Valor(9, 0).AsString() == QLatin1String("0");
}

void TZUDaTEFTXTGerenciadorPadrao::ATV()
{
    PrepararRequisicao(QStringLiteral("ATV"));
    EnviarRequisicao(false);
}

bool TZUDaTEFTXTGerenciadorPadrao::ADM()
{
    PrepararRequisicao(QStringLiteral("ADM"));
    return enviar();
}

bool TZUDaTEFTXTGerenciadorPadrao::CRT(const Decimal& valor, const QString& documentoVinculado, int moeda)
{
    PrepararRequisicao(QStringLiteral("CRT"));
    texto(2, documentoVinculado);
    Req.GetCampoIdSeq(3, 0).setValor(valor);
    Req.GetCampoIdSeq(4, 0).setInteiro(moeda);
    return enviar();
}

bool TZUDaTEFTXTGerenciadorPadrao::CHQ(const Decimal& valor, const QString& documentoVinculado, const QString& cmc7,
                                       QChar tipoPessoa, const QString& documentoPessoa, QDate dataCheque,
                                       const QString& banco, const QString& agencia, const QString& agenciaDC,
                                       const QString& conta, const QString& contaDC, const QString& cheque,
                                       const QString& chequeDC, const QString&)
{
    PrepararRequisicao(QStringLiteral("CHQ"));
    texto(2, documentoVinculado);
    Req.GetCampoIdSeq(3, 0).setValor(valor);
    texto(5, cmc7);
    Req.GetCampoIdSeq(6, 0).setTexto(QString(tipoPessoa));
    texto(7, documentoPessoa);
    if (dataCheque.isValid())
        Req.GetCampoIdSeq(8, 0).setData(dataCheque);
    texto(33, banco);
    texto(34, agencia);
    texto(35, agenciaDC);
    texto(36, conta);
    texto(37, contaDC);
    texto(38, cheque);
    texto(39, chequeDC);
    return enviar();
}

bool TZUDaTEFTXTGerenciadorPadrao::CNC(const Decimal& valor, const QString& rede, const QString& nsu,
                                       const QDateTime& dataHoraTransacao, const QString& documentoVinculado)
{
    PrepararRequisicao(QStringLiteral("CNC"));
    texto(2, documentoVinculado);
    Req.GetCampoIdSeq(3, 0).setValor(valor);
    Req.GetCampoIdSeq(10, 0).setTexto(rede);
    Req.GetCampoIdSeq(12, 0).setTexto(nsu);
    Req.GetCampoIdSeq(22, 0).setData(dataHoraTransacao.date());
    Req.GetCampoIdSeq(23, 0).setHora(dataHoraTransacao.time());
    return enviar();
}

void TZUDaTEFTXTGerenciadorPadrao::confirmacao(const QString& header, const QString& rede, const QString& nsu,
                                               const QString& finalizacao, const QString& documentoVinculado)
{
    PrepararRequisicao(header);
    texto(2, documentoVinculado);
    Req.GetCampoIdSeq(10, 0).setTexto(rede);
    Req.GetCampoIdSeq(12, 0).setTexto(nsu);
    Req.GetCampoIdSeq(27, 0).setTexto(finalizacao);
    EnviarRequisicao(false);
}

void TZUDaTEFTXTGerenciadorPadrao::CNF(const QString& rede, const QString& nsu, const QString& finalizacao,
                                       const QString& documentoVinculado)
{
    confirmacao(QStringLiteral("CNF"), rede, nsu, finalizacao, documentoVinculado);
}

void TZUDaTEFTXTGerenciadorPadrao::NCN(const QString& rede, const QString& nsu, const QString& finalizacao,
                                       const QString& documentoVinculado)
{
    confirmacao(QStringLiteral("NCN"), rede, nsu, finalizacao, documentoVinculado);
}

int TZUDaTEFTXTPayGo::Capacidades() const
{
    int n = 4;
    if (SuportaTroco)
        n += 1;
    if (SuportaDesconto)
        n += 2;
    if (SuportaViasDiferentes) {
        n += 8;
        if (UsarCupomReduzido)
            n += 16;
    }
    if (SuportaReajusteValor)
        n += 96;
    return n + 128 + 256;
}

void TZUDaTEFTXTPayGo::PrepararRequisicao(const QString& header)
{
    TZUDaTEFTXTGerenciadorPadrao::PrepararRequisicao(header);
    Req.GetCampoIdSeq(733, 0).setInteiro(225);
    texto(738, RegistroCertificacao);
    if (semATV(header))
        return;
    Req.GetCampoIdSeq(706, 0).setInteiro(Capacidades());
    texto(716, SoftwareHouse);
    texto(735, NomeAplicacao);
    texto(736, VersaoAplicacao);
    texto(722, DadosAdicionais1);
    texto(723, DadosAdicionais2);
    Req.GetCampoIdSeq(725, 0).setTexto(QStringLiteral("ZUDaTEFTXTPayGo"));
    Req.GetCampoIdSeq(726, 0).setTexto(Idioma == 1 ? QStringLiteral("en") : Idioma == 2 ? QStringLiteral("es")
                                                                                        : QStringLiteral("pt"));
    const QString h = header.trimmed().toUpper();
    if (h == QLatin1String("CRT") || h == QLatin1String("ADM") || h == QLatin1String("CNC"))
        Req.GetCampoIdSeq(4, 0).setInteiro(Moeda);
}

bool TZUDaTEFTXTPayGo::CRT(const Decimal& valor, const QString& documentoVinculado, const QDateTime& dataHoraFiscal,
                           quint8 tipoCartao, quint8 tipoFinanciamento, quint8 formaPagamento, QChar tipoPessoa,
                           const QString& documentoPessoa, quint8 parcelas, QDate dataPreDatado,
                           const Decimal& taxaServico, const Decimal& taxaEmabarque, const QString& rede)
{
    PrepararRequisicao(QStringLiteral("CRT"));
    Req.GetCampoIdSeq(3, 0).setValor(valor);
    texto(2, documentoVinculado);
    if (dataHoraFiscal.isValid())
        Req.GetCampoIdSeq(717, 0).setTexto(dataHoraFiscal.toString(QStringLiteral("yyMMddHHmmss")));
    Req.GetCampoIdSeq(731, 0).setInteiro(tipoCartao);
    Req.GetCampoIdSeq(732, 0).setInteiro(tipoFinanciamento);
    Req.GetCampoIdSeq(749, 0).setInteiro(formaPagamento);
    if (!documentoPessoa.isEmpty()) {
        Req.GetCampoIdSeq(6, 0).setTexto(QString(tipoPessoa));
        Req.GetCampoIdSeq(7, 0).setTexto(documentoPessoa);
    }
    Req.GetCampoIdSeq(18, 0).setInteiro(parcelas);
    if (dataPreDatado.isValid())
        Req.GetCampoIdSeq(24, 0).setData(dataPreDatado);
    if (taxaServico > Decimal())
        Req.GetCampoIdSeq(727, 0).setValor(taxaServico);
    if (taxaEmabarque > Decimal())
        Req.GetCampoIdSeq(728, 0).setValor(taxaEmabarque);
    texto(10, rede);
    return enviar();
}

bool TZUDaTEFTXTPayGo::CHQ(const Decimal&, const QString&, const QString&, QChar, const QString&, QDate,
                           const QString&, const QString&, const QString&, const QString&, const QString&,
                           const QString&, const QString&, const QString&)
{
    DoException(QStringLiteral("Comando %1 não existe no TEF %2").arg(QStringLiteral("CHQ"), GetModeloTEF()));
    return false;
}

QString TZUDaTEFTXTPayGo::CPD(QChar tipoPessoa)
{
    PrepararRequisicao(QStringLiteral("CDP"));
    Req.GetCampoIdSeq(6, 0).setTexto(QString(tipoPessoa));
    if (!enviar())
        return {};
    return Resp.Valor(7, 0).AsString();
}

bool TZUDaTEFTXTPayGo::QRP(const QString& conteudoQRCode)
{
    PrepararRequisicao(QStringLiteral("QRP"));
    Req.GetCampoIdSeq(764, 0).setTexto(conteudoQRCode);
    return enviar();
}

bool TZUDaTEFTXTPayGo::FQR()
{
    PrepararRequisicao(QStringLiteral("FQR"));
    return enviar();
}

int TZUDaTEFTXTPayGo::MNU(const QString& titulo, const QStringList& opcoes)
{
    if (opcoes.isEmpty())
        return -1;
    PrepararRequisicao(QStringLiteral("MNU"));
    Req.GetCampoIdSeq(760, 0).setTexto(titulo);
    Req.GetCampoIdSeq(761, 0).setInteiro(opcoes.size());
    for (int i = 0; i < opcoes.size(); ++i)
        Req.GetCampoIdSeq(762, i + 1).setTexto(opcoes.at(i));
    if (!enviar())
        return -1;
    QString resposta = Resp.Valor(763, 0).AsString();
    if (resposta.isEmpty())
        resposta = Resp.Valor(762, 0).AsString();
    for (int i = 0; i < opcoes.size(); ++i)
        if (opcoes.at(i).compare(resposta, Qt::CaseInsensitive) == 0)
            return i + 1;
    return -1;
}

QList<CampoProtegido> TZUDaTEFRespTXTGerenciadorPadrao::CamposProtegidos() const
{
    using T = CampoProtegido::Tipo;
    return {{740, 0, T::PAN}, {747, 0, T::Remover}};
}

void TZUDaTEFRespTXTGerenciadorPadrao::ConteudoToProperty()
{
    DataHoraTransacaoComprovante = QDateTime();
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    QDate dataComprovante;
    QTime horaComprovante;
    for (int i = 0; i < Conteudo().Count(); ++i) {
        const TZUDaTEFLinha& l = Conteudo().Linha(i);
        const TZUDaInformacao& v = l.Informacao();
        const QString t = v.AsString().trimmed();
        switch (l.Identificacao()) {
        case 0: setHeader(t); break;
        case 1: break; // the identification number stays in the content
        case 2: DocumentoVinculado = t; break;
        case 3:
            ValorTotal = v.AsFloat();
            // An amount that is no number would be taken as zero.
            if (!t.isEmpty() && !v.EhValor())
                RecusarValor(t);
            break;
        case 4: Moeda = int(v.AsInteger()); break;
        case 5: CMC7 = t; break;
        case 6: TipoPessoa = t.isEmpty() ? QLatin1Char(' ') : t.at(0); break;
        case 7: DocumentoPessoa = t; break;
        case 8: DataCheque = v.AsDate(); break;
        case 9: StatusTransacao = t; break;
        case 10: Rede = t; break;
        case 11: TipoTransacao = int(v.AsInteger()); break;
        case 12: NSU = t; break;
        case 13: CodigoAutorizacaoTransacao = t; break;
        case 14: NumeroLoteTransacao = v.AsInteger(); break;
        case 15: DataHoraTransacaoHost = v.AsTimeStamp(); break;
        case 16: DataHoraTransacaoLocal = v.AsTimeStamp(); break;
        case 17: TipoParcelamento = int(v.AsInteger()); break;
        case 18: (void)AceitarParcelas(v.AsInteger()); break;
        case 22: dataComprovante = v.AsDate(); break;
        case 23: horaComprovante = v.AsTime(); break;
        case 24: DataPreDatado = v.AsDate(); break;
        case 25: NSUTransacaoCancelada = t; break;
        case 26: DataHoraTransacaoCancelada = v.AsTimeStamp(); break;
        case 27: Finalizacao = t; break;
        case 28: QtdLinhasComprovante = AceitarLinhas(v.AsInteger()); break;
        case 30: TextoEspecialOperador = t; break;
        case 31: TextoEspecialCliente = t; break;
        case 32: Autenticacao = t; break;
        case 33: Banco = t; break;
        case 34: Agencia = t; break;
        case 35: AgenciaDC = t; break;
        case 36: Conta = t; break;
        case 37: ContaDC = t; break;
        case 38: Cheque = t; break;
        case 39: ChequeDC = t; break;
        case 40: NomeAdministradora = t; break;
        case 999: Trailer = t; break;
        default: ProcessarTipoInterno(l); break;
        }
    }
    if (dataComprovante.isValid() || horaComprovante.isValid())
        DataHoraTransacaoComprovante = QDateTime(dataComprovante.isValid() ? dataComprovante : QDate(1899, 12, 30),
                                                 horaComprovante.isValid() ? horaComprovante : QTime(0, 0));
    for (int s = 1; s <= QtdLinhasComprovante; ++s)
        ImagemComprovante1aVia << RemoverAspas(LeInformacao(29, s).AsString());
    ImagemComprovante2aVia = ImagemComprovante1aVia;
    ParceladoPor = TipoParcelamento == 0   ? TZUDaTEFRespParceladoPor::parcLoja
                   : TipoParcelamento == 1 ? TZUDaTEFRespParceladoPor::parcADM
                                           : TZUDaTEFRespParceladoPor::parcNenhum;
    Confirmar = QtdLinhasComprovante > 0;
    Sucesso = StatusTransacao == QLatin1String("0");
    Parcelas.clear();
    for (int s = 1; s <= QtdParcelas; ++s) {
        TZUDaTEFRespParcela p;
        p.Vencimento = LeInformacao(19, s).AsDate();
        p.Valor = LeInformacao(20, s).AsFloat();
        p.NSUParcela = LeInformacao(21, s).AsString().trimmed();
        Parcelas << p;
    }
    const int tt = TipoTransacao;
    Debito = (tt >= 20 && tt <= 25) || tt == 40;
    Credito = tt >= 10 && tt <= 12;
    using O = TZUDaTEFRespTipoOperacao;
    switch (tt) {
    case 10: case 20: case 23: TipoOperacao = O::opAvista; break;
    case 11: case 12: case 22: TipoOperacao = O::opParcelado; break;
    case 21: case 24: case 25:
        TipoOperacao = O::opPreDatado;
        DataPreDatado = LeInformacao(24, 0).AsDate();
        break;
    case 40:
        TipoOperacao = O::opParcelado;
        ParceladoPor = TZUDaTEFRespParceladoPor::parcADM;
        break;
    default: TipoOperacao = O::opOutras; break;
    }
}

void TZUDaTEFRespTXTPayGo::ProcessarTipoInterno(const TZUDaTEFLinha& l)
{
    const TZUDaInformacao& v = l.Informacao();
    const QString t = v.AsString().trimmed();
    if (l.Sequencia() != 0) {
        TZUDaTEFResp::ProcessarTipoInterno(l);
        return;
    }
    switch (l.Identificacao()) {
    case 707: ValorOriginal = v.AsFloat(); break;
    case 708: Saque = v.AsFloat(); break;
    case 709: Desconto = v.AsFloat(); break;
    case 718: SerialPOS = t; break;
    case 719: Estabelecimento = t; break;
    case 727: TaxaServico = v.AsFloat(); break;
    case 739: {
        CodigoRedeAutorizada = t;
        NFCeSAT.CodCredenciadora = t;
        const qint64 n = v.AsInteger();
        if (n > 0)
            if (const paygo::TZUDaTEFPayGoRede* r = paygo::RedesPayGoGlobal().Find(qint32(n))) {
                NFCeSAT.Bandeira = r->NomeTrad;
                NFCeSAT.CNPJCredenciadora = r->CNPJ;
                NFCeSAT.CodCredenciadora = QStringLiteral("%1").arg(r->CodSATCFe, 3, 10, QLatin1Char('0'));
            }
        break;
    }
    case 740: setPAN(t); break;
    case 741: NFCeSAT.DonoCartao = t; break;
    case 742: ModalidadePagto = t; break;
    case 744: ValorTotal = v.AsFloat(); break;
    case 747: NFCeSAT.DataExpiracao = t; break;
    case 748:
        NomeAdministradora = t;
        NFCeSAT.Bandeira = t;
        break;
    default: TZUDaTEFResp::ProcessarTipoInterno(l); break;
    }
}

void TZUDaTEFRespTXTPayGo::ConteudoToProperty()
{
    TZUDaTEFRespTXTGerenciadorPadrao::ConteudoToProperty();
    const auto valor = [this](int id, int seq) { return LeInformacao(id, seq).AsString().trimmed(); };
    QString vias = valor(737, 0);
    if (vias.isEmpty())
        vias = QtdLinhasComprovante < 1 ? QStringLiteral("0") : QStringLiteral("3");
    const bool cliente = vias == QLatin1String("1") || vias == QLatin1String("3");
    const bool loja = vias == QLatin1String("2") || vias == QLatin1String("3");
    const auto linhas = [this](int id, int n) {
        QStringList r;
        for (int s = 1; s <= n; ++s)
            r << RemoverAspas(LeInformacao(id, s).AsString());
        return r;
    };
    if (!loja) {
        ImagemComprovante2aVia.clear();
    } else if (const int n = AceitarLinhas(LeInformacao(714, 0).AsInteger()); n > 0) {
        ImagemComprovante2aVia = linhas(715, n);
    }
    if (!cliente) {
        ImagemComprovante1aVia.clear();
    } else {
        if (ViaClienteReduzida) {
            const int n = AceitarLinhas(LeInformacao(710, 0).AsInteger());
            if (n > 0)
                ImagemComprovante1aVia = linhas(711, n);
            else
                ViaClienteReduzida = false;
        }
        if (!ViaClienteReduzida) {
            const int n = AceitarLinhas(LeInformacao(712, 0).AsInteger());
            if (n > 0)
                ImagemComprovante1aVia = linhas(713, n);
        }
    }
    QtdLinhasComprovante = std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size());
    NFCeSAT.Autorizacao = NSU;
    if (const QString c = valor(731, 0); !c.isEmpty()) {
        Credito = c == QLatin1String("1");
        Debito = c == QLatin1String("2");
    }
    using O = TZUDaTEFRespTipoOperacao;
    using P = TZUDaTEFRespParceladoPor;
    const QString f = valor(732, 0);
    if (f == QLatin1String("1")) {
        TipoOperacao = O::opAvista;
        ParceladoPor = P::parcNenhum;
    } else if (f == QLatin1String("2")) {
        TipoOperacao = O::opParcelado;
        ParceladoPor = P::parcADM;
    } else if (f == QLatin1String("3")) {
        TipoOperacao = O::opParcelado;
        ParceladoPor = P::parcLoja;
    } else if (f == QLatin1String("4") || f == QLatin1String("5")) {
        TipoOperacao = O::opPreDatado;
    }
    if (const QString c = valor(729, 0); !c.isEmpty())
        Confirmar = c == QLatin1String("2");
    if (const QString c = valor(730, 0); !c.isEmpty()) {
        bool ok = false;
        const int n = c.toInt(&ok);
        if (ok)
            TipoTransacao = n;
    }
}

} // namespace kiv::payments::tef::txt

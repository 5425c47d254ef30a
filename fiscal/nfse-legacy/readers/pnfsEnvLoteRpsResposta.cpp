#include "fiscal/nfse-legacy/readers/pnfsEnvLoteRpsResposta.h"

#include "fiscal/nfse-legacy/pnfsRespostas.h"

namespace kiv::fiscal::nfselegado {

void TretEnvLote::setArquivo(const QString& resposta)
{
    QString texto = resposta;
    if (Provedor != TnfseProvedor::proIssCuritiba)
        texto = pnfsConversao::RemoveXmlLang(pnfsConversao::RemovePrefixosXml(texto, Provedor), Provedor);
    Leitor.setArquivo(pnfsConversao::RemoveNamespacesXml(texto));
}

TMsgRetornoEnvCollectionItem& TretEnvLote::Mensagem(const QString& codigo, const QString& texto, const QString& correcao)
{
    TMsgRetornoEnvCollectionItem i;
    i.Codigo = codigo;
    i.Mensagem = texto;
    i.Correcao = correcao;
    InfRec.MsgRetorno.append(i);
    return InfRec.MsgRetorno.last();
}

bool TretEnvLote::LerXml()
{
    if (!Leitor.Valido()) {
        Mensagem(QString(),
                 Leitor.Erro().isEmpty() ? QStringLiteral("Resposta vazia do webservice.")
                                         : QStringLiteral("Resposta inválida do webservice: ") + Leitor.Erro(),
                 QString());
        return false;
    }
    using P = TnfseProvedor;
    bool resultado = false;
    try {
        switch (Provedor) {
        case P::proSP:
        case P::proNotaBlu: resultado = LerXml_proSP(); break;
        case P::proEL: {
            Leitor.GrupoTodo();
            InfRec.NumeroLote = Leitor.rStr(QStringLiteral("numeroLote"));
            InfRec.DataRecebimento = Leitor.rDatHor(QStringLiteral("dataRecebimento"));
            InfRec.Protocolo = Leitor.rStr(QStringLiteral("numeroProtocolo"));
            for (int k = 1; Leitor.rExtrai(1, QStringLiteral("mensagens"), k); ++k) {
                const QString t = Leitor.rStr(QStringLiteral("mensagens"));
                if (t.mid(7).trimmed().isEmpty())
                    break;
                Mensagem(t.left(4), t.mid(7).trimmed(), QString());
            }
            resultado = true;
            break;
        }
        case P::proIssDSF: case P::proCTA: case P::proEquiplano: case P::proInfisc:
        case P::proInfiscv11: case P::proNFSeBrasil: case P::proCONAM: case P::proGoverna: case P::proFriburgo:
        case P::proSMARAPD: case P::proIPM: case P::proGiap: case P::proAssessorPublico: case P::proSigIss:
        case P::proSiat: case P::proGeisWeb:
            Mensagem(QString(),
                     QStringLiteral("O recibo de lote do provedor %1 ainda não é lido por este programa.")
                         .arg(pnfsConversao::ProvedorToStr(Provedor)),
                     QString());
            return false;
        default: resultado = LerXml_ABRASF(); break;
        }
    } catch (const ELeituraNFSe& e) {
        Mensagem(QString(), e.mensagem(), QString());
        return false;
    }
    for (int k = 1; Leitor.rExtrai(1, QStringLiteral("Fault"), k); ++k) {
        QString codigo = Leitor.rStr(QStringLiteral("faultcode"));
        if (codigo.isEmpty())
            codigo = Leitor.rStr(QStringLiteral("Code"));
        QString texto = Leitor.rStr(QStringLiteral("faultstring"));
        if (texto.isEmpty())
            texto = Leitor.rStr(QStringLiteral("Reason"));
        Mensagem(codigo, texto, Leitor.rStr(QStringLiteral("Detail")));
    }
    return resultado;
}

bool TretEnvLote::LerXml_ABRASF()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    l.GrupoTodo();
    r.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
    r.Protocolo = l.rStr(QStringLiteral("Protocolo"));
    const QString data = l.rStr(QStringLiteral("DataRecebimento"));
    r.DataRecebimento = data.size() > 10 ? TLeitorXml::DataHoraDe(data, QStringLiteral("DataRecebimento"))
                                         : TLeitorXml::DataDe(data, QStringLiteral("DataRecebimento"));
    int nivel = 1;
    if (l.rExtrai(1, QStringLiteral("ListaMensagemRetorno")) || l.rExtrai(1, QStringLiteral("ListaMensagemRetornoLote")))
        nivel = 2;
    bool ok = false;
    for (int k = 1; l.rExtrai(nivel, QStringLiteral("MensagemRetorno"), k); ++k) {
        TMsgRetornoEnvCollectionItem& m =
            Mensagem(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Mensagem")), l.rStr(QStringLiteral("Correcao")));
        m.IdentificacaoRps.Numero = l.rStr(QStringLiteral("Numero"));
        m.IdentificacaoRps.Serie = l.rStr(QStringLiteral("Serie"));
        m.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, l.rStr(QStringLiteral("Tipo")));
    }
    if (Provedor == TnfseProvedor::proElotech)
        for (int k = 1; l.rExtrai(1, QStringLiteral("InfNfse"), k); ++k) {
            TChaveNFeRPS c;
            c.Numero = l.rStr(QStringLiteral("ChaveAcesso"));
            r.ListaChaveNFeRPS.append(c);
        }
    for (int k = 1; l.rExtrai(nivel, QStringLiteral("ErroWebServiceResposta"), k); ++k)
        Mensagem(l.rStr(QStringLiteral("CodigoErro")), l.rStr(QStringLiteral("MensagemErro")), QString());
    for (int k = 1; l.rExtrai(nivel, QStringLiteral("Erro"), k); ++k)
        Mensagem(l.rStr(QStringLiteral("ErroID")), l.rStr(QStringLiteral("ErroMensagem")), l.rStr(QStringLiteral("ErroSolucao")));
    return true;
}

bool TretEnvLote::LerXml_proSP()
{
    TLeitorXml& l = Leitor;
    TInfRec& r = InfRec;
    if (!l.rExtrai(1, QStringLiteral("RetornoEnvioLoteRPS")) && !l.rExtrai(1, QStringLiteral("RetornoEnvioRPS")))
        return false;
    if (l.rExtrai(2, QStringLiteral("Cabecalho"))) {
        r.Sucesso = l.rStr(QStringLiteral("Sucesso"));
        if (l.rExtrai(3, QStringLiteral("InformacoesLote"))) {
            r.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
            r.Protocolo = r.NumeroLote;
            r.DataRecebimento = l.rDatHor(QStringLiteral("DataEnvioLote"));
        }
    }
    l.rExtrai(1, QStringLiteral("RetornoEnvioLoteRPS")) || l.rExtrai(1, QStringLiteral("RetornoEnvioRPS"));
    for (int k = 1; l.rExtrai(2, QStringLiteral("ChaveNFeRPS"), k); ++k) {
        TChaveNFeRPS c;
        if (l.rExtrai(3, QStringLiteral("ChaveNFe"))) {
            c.InscricaoPrestador = l.rStr(QStringLiteral("InscricaoPrestador"));
            c.Numero = l.rStr(QStringLiteral("NumeroNFe"));
            c.CodigoVerificacao = l.rStr(QStringLiteral("CodigoVerificacao"));
        }
        l.rExtrai(2, QStringLiteral("ChaveNFeRPS"), k);
        if (l.rExtrai(3, QStringLiteral("ChaveRPS"))) {
            c.NumeroRPS = l.rStr(QStringLiteral("NumeroRPS"));
            c.SerieRPS = l.rStr(QStringLiteral("SerieRPS"));
        }
        r.ListaChaveNFeRPS.append(c);
    }
    for (const char* tag : {"Alerta", "Erro"})
        for (int k = 1; l.rExtrai(2, QString::fromLatin1(tag), k); ++k)
            Mensagem(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Descricao")), QString()).Alerta =
                tag[0] == 'A';
    return true;
}

} // namespace kiv::fiscal::nfselegado

namespace kiv::fiscal::nfselegado {

void TretSitLote::setArquivo(const QString& resposta)
{
    QString texto = resposta;
    if (Provedor != TnfseProvedor::proIssCuritiba)
        texto = pnfsConversao::RemoveXmlLang(pnfsConversao::RemovePrefixosXml(texto, Provedor), Provedor);
    Leitor.setArquivo(pnfsConversao::RemoveNamespacesXml(texto));
}

bool TretSitLote::LerXml()
{
    const auto mensagem = [&](const QString& c, const QString& m, const QString& x) -> TMsgRetornoEnvCollectionItem& {
        TMsgRetornoEnvCollectionItem i;
        i.Codigo = c;
        i.Mensagem = m;
        i.Correcao = x;
        InfSit.MsgRetorno.append(i);
        return InfSit.MsgRetorno.last();
    };
    if (!Leitor.Valido()) {
        mensagem(QString(), QStringLiteral("Resposta inválida do webservice: ") + Leitor.Erro(), QString());
        InfSit.Situacao = QStringLiteral("Erro");
        return false;
    }
    using P = TnfseProvedor;
    if (Provedor == P::proIssDSF || Provedor == P::proNFSeBrasil || Provedor == P::proSiat)
        return false;
    if (Provedor == P::proEquiplano || Provedor == P::proEL || Provedor == P::proInfisc || Provedor == P::proInfiscv11
        || Provedor == P::proCONAM || Provedor == P::proSP || Provedor == P::proNotaBlu || Provedor == P::proAssessorPublico) {
        mensagem(QString(),
                 QStringLiteral("A situação de lote do provedor %1 ainda não é lida por este programa.")
                     .arg(pnfsConversao::ProvedorToStr(Provedor)),
                 QString());
        InfSit.Situacao = QStringLiteral("Erro");
        return false;
    }
    TLeitorXml& l = Leitor;
    l.GrupoTodo();
    bool ok = false;
    for (const char* raiz : {"ConsultarSituacaoLoteRpsResposta", "Consultarsituacaoloterpsresposta", "ConsultarLoteRpsResposta",
                             "ConsultarSituacaoLoteRpsResult"}) {
        if (!l.rExtrai(1, QString::fromLatin1(raiz)))
            continue;
        InfSit.NumeroLote = l.rStr(QStringLiteral("NumeroLote"));
        InfSit.Situacao = l.rStr(QStringLiteral("Situacao"));
        if (l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")))
            for (int k = 1; l.rExtrai(3, QStringLiteral("MensagemRetorno"), k); ++k) {
                TMsgRetornoEnvCollectionItem& m =
                    mensagem(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Mensagem")), l.rStr(QStringLiteral("Correcao")));
                m.IdentificacaoRps.Numero = l.rStr(QStringLiteral("Numero"));
                m.IdentificacaoRps.Serie = l.rStr(QStringLiteral("Serie"));
                m.IdentificacaoRps.Tipo = pnfsConversao::StrToTipoRPS(ok, l.rStr(QStringLiteral("Tipo")));
                const QString codigo = m.Codigo.trimmed();
                if (codigo == QLatin1String("E92"))
                    InfSit.Situacao = QStringLiteral("2");
                else if (!codigo.isEmpty())
                    InfSit.Situacao = QStringLiteral("Erro");
            }
        break;
    }
    for (int k = 1; l.rExtrai(1, QStringLiteral("Fault"), k); ++k) {
        mensagem(l.rStr(QStringLiteral("faultcode")), l.rStr(QStringLiteral("faultstring")), QString());
        InfSit.Situacao = QStringLiteral("Erro");
    }
    return true;
}

} // namespace kiv::fiscal::nfselegado

namespace kiv::fiscal::nfselegado {

namespace {

QString preparada(const QString& resposta, TnfseProvedor provedor)
{
    QString texto = resposta;
    if (provedor != TnfseProvedor::proIssCuritiba)
        texto = pnfsConversao::RemoveXmlLang(pnfsConversao::RemovePrefixosXml(texto, provedor), provedor);
    return pnfsConversao::RemoveNamespacesXml(texto);
}

} // namespace

void TretAbrirSessao::setArquivo(const QString& resposta) { Leitor.setArquivo(preparada(resposta, Provedor)); }

bool TretAbrirSessao::LerXml()
{
    if (Provedor != TnfseProvedor::proEL || !Leitor.Valido())
        return false;
    Leitor.GrupoTodo();
    InfAbrirSessao.HashIdent = Leitor.rStr(QStringLiteral("return"));
    for (int k = 1; Leitor.rExtrai(1, QStringLiteral("mensagens"), k); ++k) {
        const QString t = Leitor.rStr(QStringLiteral("mensagens"));
        const QString mensagem = t.mid(7);
        if (mensagem.trimmed().isEmpty())
            break;
        TMsgRetornoEnvCollectionItem m;
        m.Codigo = t.left(4);
        m.Mensagem = mensagem;
        InfAbrirSessao.MsgRetorno.append(m);
    }
    return true;
}

void TretURL::setArquivo(const QString& resposta) { Leitor.setArquivo(preparada(resposta, Provedor)); }

bool TretURL::LerXml()
{
    if (!Leitor.Valido())
        return false;
    if (Leitor.rExtrai(1, QStringLiteral("ConsultarUrlVisualizacaoNfseResposta"))
        || Leitor.rExtrai(1, QStringLiteral("ConsultarUrlVisualizacaoNfseResult")))
        URL = Leitor.rStr(QStringLiteral("UrlVisualizacao"));
    return true;
}

} // namespace kiv::fiscal::nfselegado

/*
 * Turns a town's answer into ListaNFSe: its notes, messages and keys. setArquivo cleans and parses
 * the text and has to come before LerXml, which runs LerDocumentos and then LerMensagens over the
 * same Leitor. LerDocumentos finds the elements that hold notes and gives each new one to
 * LerDocumento, which reads it as a document of its own and adds an entry to CompNFSe.
 * LerMensagens goes through the message layouts, some tied to a Provedor, and for some towns also
 * builds the entry. Both share the success flag R, and later blocks may replace what earlier ones
 * left in it. Many reads depend on the reader's current group, which rExtrai moves.
 */
#include "fiscal/nfse-legacy/readers/pnfsLerListaNFSe.h"

#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

#include <functional>

namespace kiv::fiscal::nfselegado {

using P = TnfseProvedor;
using platform::xml::XmlNode;

namespace {

// Roots of the answers, tried in this order: the first name found wins, wherever its element
// stands in the text. Several differ in letter case alone, because rExtrai compares names as
// written.
const char* const kRaizes[] = {
    "GerarNfseResposta", "GerarNfseResponse", "GerarNotaFiscalResult", "RecepcionarLoteRpsResult",
    "EnviarLoteRpsSincronoResposta", "ConsultarLoteRpsResposta", "ConsultaLoteRpsResposta", "ConsultarLoteRpsResult",
    "ConsultarNfseRpsResposta", "ConsultarNfseRpsRespostaV110", "ConsultarNfsePorRpsResult", "ConsultarNfseResposta",
    "ConsultarNfseResponse", "ConsultarNfseFaixaResposta", "ConsultarNfseServicoPrestadoResponse", "resPedidoLoteNFSe",
    "CancelarNfseResult", "RetornoConsultaRPS", "Enviarloterpssincronoresposta", "listaNfse", "ListaNfse", "nfse",
    "NFSE", "RetornoConsultaLote", "RetornoConsultaNFSeRPS", "RetornoEnvioRPS", "SubstituirNfseResposta",
    "consultarNotaReturn", "ConsultaNFeRecebidasResponse", "ConsultaNFeEmitidasResponse",
    "Sdt_consultanotasprotocoloout", "WS_ConsultaNfsePorRps.ExecuteResponse", "RecepcionarConsultaNotaCanceladaResult",
    "RespostaLoteRps", "Nfse", "RespostaConsulta", "RetornoConsulta", "RetornoConsultaNotas", "NotasConsultadas",
    "notasFiscais", "nfeRpsNotaFiscal", "nfdok", "retorno", "DadosNota"};

// Names under which a note is sought for every Provedor; LerDocumentos adds others for particular
// ones.
const char* const kDocumentos[] = {"tcCompNfse", "CompNfse", "ComplNfse", "RetornoConsultaRPS", "NFe", "Reg20Item",
                                   "NfseSubstituidora"};

// Elements whose content becomes the XML of an entry, in order of preference: the first one that
// gives content wins, so a tcCompNfse is taken before the Nfse inside it.
const char* const kXml[] = {"tcCompNfse", "NotaFiscalRelatorioDTO", "CompNfse", "ComplNfse", "RetornoConsultaRPS",
                            "NFe", "Nfse", "nfse", "ConsultaNFSe", "NotasConsultadas", "NFS-e", "Reg20Item", "xml"};

// For tag names, which are plain ASCII.
QString L(const char* s) { return QString::fromLatin1(s); }

// The first element (the start included) whose local name is `nome`, letter case ignored.
XmlNode procura(const XmlNode& n, const QString& nome)
{
    // A null start gives a null result, so a search may be chained on one that found nothing, as
    // with the Tomador in LerDocumento.
    if (n.isNull())
        return {};
    if (n.localName().compare(nome, Qt::CaseInsensitive) == 0)
        return n;
    // Depth first, so the match returned is the first in document order and not the shallowest
    // one.
    for (const XmlNode& f : n.childElements()) {
        const XmlNode a = procura(f, nome);
        if (!a.isNull())
            return a;
    }
    return {};
}

// The element with its own tags, where interno gives what is inside it.
QByteArray comTags(const XmlNode& n) { return DocumentoDoElemento(n).toUtf8(); }

QByteArray interno(const XmlNode& n)
{
    // The child elements are written one after the other without the tags of n. Text lying between
    // them is not kept; the text of n is used when the children gave nothing, as with an element
    // that holds plain text.
    QByteArray r;
    for (const XmlNode& f : n.childElements())
        r += comTags(f);
    if (r.isEmpty())
        r = n.text().toUtf8();
    return r;
}

// The elements that come after `depois` in document order.
XmlNode seguinte(const XmlNode& raiz, const XmlNode& depois, const QString& nome)
{
    // The walk visits a parent before its children and sets passou on reaching depois, so
    // descendants of depois count as coming after it. The name is compared with letter case,
    // unlike in procura.
    bool passou = false;
    XmlNode achado;
    std::function<bool(const XmlNode&)> visita = [&](const XmlNode& n) {
        if (passou && n.localName() == nome) {
            achado = n;
            return true;
        }
        // Nodes are told apart by their raw pointer, so raiz and depois must belong to the same
        // parsed document. This test comes after the name test, so depois itself is never the
        // answer.
        if (n.raw() == depois.raw())
            passou = true;
        for (const XmlNode& f : n.childElements())
            if (visita(f))
                return true;
        return false;
    };
    // The lambda returns true to stop the whole walk at the first match; with no match achado
    // stays null.
    visita(raiz);
    return achado;
}

// Carries the fields one by one from the note just read to the entry. A field not named here does
// not reach the entry unless LerDocumento sets it, as it does for NumeroLote, Protocolo, Situacao,
// XML, NfseSubstituidora and the instalments. A new field of TNFSe needs a line here to be seen in
// the answer.
void copia(const TNFSe& t, TNFSe& e)
{
    e.Link = t.Link;
    e.InfID.ID = t.InfID.ID;
    e.ChaveNFSe = t.ChaveNFSe;
    e.Numero = t.Numero;
    e.SeriePrestacao = t.SeriePrestacao;
    e.CodigoVerificacao = t.CodigoVerificacao;
    e.DataEmissao = t.DataEmissao;
    e.DataEmissaoRps = t.DataEmissaoRps;
    e.dhRecebimento = t.dhRecebimento;
    e.Competencia = t.Competencia;
    e.NfseSubstituida = t.NfseSubstituida;
    e.OutrasInformacoes = t.OutrasInformacoes;
    e.ValorCredito = t.ValorCredito;
    e.NaturezaOperacao = t.NaturezaOperacao;
    e.RegimeEspecialTributacao = t.RegimeEspecialTributacao;
    e.OptanteSimplesNacional = t.OptanteSimplesNacional;
    e.OptanteSimplesNacionalInformado = t.OptanteSimplesNacionalInformado;
    e.OptanteMEISimei = t.OptanteMEISimei;
    e.IncentivadorCultural = t.IncentivadorCultural;
    e.ValoresNfse = t.ValoresNfse;
    e.IdentificacaoRps = t.IdentificacaoRps;
    e.RpsSubstituido = t.RpsSubstituido;
    e.Servico.ItemListaServico = t.Servico.ItemListaServico;
    e.Servico.xItemListaServico = t.Servico.xItemListaServico;
    e.Servico.CodigoCnae = t.Servico.CodigoCnae;
    e.Servico.CodigoTributacaoMunicipio = t.Servico.CodigoTributacaoMunicipio;
    e.Servico.Discriminacao = t.Servico.Discriminacao;
    e.Servico.CodigoMunicipio = t.Servico.CodigoMunicipio;
    e.Servico.ExigibilidadeISS = t.Servico.ExigibilidadeISS;
    const TValores& a = t.Servico.Valores;
    TValores& b = e.Servico.Valores;
    b.ValorServicos = a.ValorServicos;
    b.ValorDeducoes = a.ValorDeducoes;
    b.ValorPis = a.ValorPis;
    b.ValorCofins = a.ValorCofins;
    b.ValorInss = a.ValorInss;
    b.ValorIr = a.ValorIr;
    b.ValorCsll = a.ValorCsll;
    b.IssRetido = a.IssRetido;
    b.ValorIss = a.ValorIss;
    b.OutrasRetencoes = a.OutrasRetencoes;
    b.BaseCalculo = a.BaseCalculo;
    b.Aliquota = a.Aliquota;
    b.ValorLiquidoNfse = a.ValorLiquidoNfse;
    b.ValorIssRetido = a.ValorIssRetido;
    b.DescontoCondicionado = a.DescontoCondicionado;
    b.DescontoIncondicionado = a.DescontoIncondicionado;
    e.Prestador.Cnpj = t.Prestador.Cnpj;
    e.Prestador.InscricaoMunicipal = t.Prestador.InscricaoMunicipal;
    e.PrestadorServico.IdentificacaoPrestador.Cnpj = t.PrestadorServico.IdentificacaoPrestador.Cnpj;
    e.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = t.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;
    e.PrestadorServico.RazaoSocial = t.PrestadorServico.RazaoSocial;
    e.PrestadorServico.NomeFantasia = t.PrestadorServico.NomeFantasia;
    // One copy for the addresses of both the provider and the taker, so the two cannot drift
    // apart.
    const auto endereco = [](const TEndereco& x, TEndereco& y) {
        y.Endereco = x.Endereco;
        y.Numero = x.Numero;
        y.Complemento = x.Complemento;
        y.Bairro = x.Bairro;
        y.CodigoMunicipio = x.CodigoMunicipio;
        y.xMunicipio = x.xMunicipio;
        y.UF = x.UF;
        y.CEP = x.CEP;
    };
    endereco(t.PrestadorServico.Endereco, e.PrestadorServico.Endereco);
    e.PrestadorServico.Contato.Telefone = t.PrestadorServico.Contato.Telefone;
    e.PrestadorServico.Contato.Email = t.PrestadorServico.Contato.Email;
    e.Tomador.IdentificacaoTomador.CpfCnpj = t.Tomador.IdentificacaoTomador.CpfCnpj;
    e.Tomador.IdentificacaoTomador.InscricaoMunicipal = t.Tomador.IdentificacaoTomador.InscricaoMunicipal;
    e.Tomador.RazaoSocial = t.Tomador.RazaoSocial;
    endereco(t.Tomador.Endereco, e.Tomador.Endereco);
    e.Tomador.Contato.Telefone = t.Tomador.Contato.Telefone;
    e.Tomador.Contato.Email = t.Tomador.Contato.Email;
    e.IntermediarioServico.CpfCnpj = t.IntermediarioServico.CpfCnpj;
    e.IntermediarioServico.InscricaoMunicipal = t.IntermediarioServico.InscricaoMunicipal;
    e.IntermediarioServico.RazaoSocial = t.IntermediarioServico.RazaoSocial;
    e.OrgaoGerador = t.OrgaoGerador;
    e.ConstrucaoCivil.CodigoObra = t.ConstrucaoCivil.CodigoObra;
    e.ConstrucaoCivil.Art = t.ConstrucaoCivil.Art;
    e.CondicaoPagamento.Condicao = t.CondicaoPagamento.Condicao;
    e.CondicaoPagamento.QtdParcela = t.CondicaoPagamento.QtdParcela;
    e.NfseCancelamento.DataHora = t.NfseCancelamento.DataHora;
    e.NfseCancelamento.Pedido.CodigoCancelamento = t.NfseCancelamento.Pedido.CodigoCancelamento;
    e.Cancelada = t.Cancelada;
    e.Status = t.Status;
}

// "dd/mm/yyyy" and "hh:mm:ss" as the town writes them; anything else is no date.
TDataHora dataHora(const QString& data, const QString& hora)
{
    // Without a valid date there is no result at all, whatever the hour: "2024-03-05" gives 0.
    const QDate d = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return 0;
    // A missing or unreadable hour does not lose the date: "05/03/2024" with an empty hour is that
    // day at 00:00.
    QTime t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime(0, 0);
    return proprios::diaDe(d, t);
}

} // namespace

// True when Provedor is in the list; the branches for particular towns all go through it.
bool TRetornoNFSe::eh(std::initializer_list<TnfseProvedor> ps) const
{
    for (TnfseProvedor p : ps)
        if (p == Provedor)
            return true;
    return false;
}

// Agora, when set, stands in for the clock. The cast drops the fraction, so 45000.75 gives 45000,
// the day without its time.
TDataHora TRetornoNFSe::Hoje() const
{
    return Agora != 0 ? double(qint64(Agora)) : proprios::hoje();
}

void TRetornoNFSe::setArquivo(const QString& resposta)
{
    // The clean-ups parse and write the answer again; they never edit its contents.
    QString texto = resposta;
    // For proIssCuritiba the prefixes and the xml:lang are left in; the namespace clean-up below
    // is done for every Provedor.
    if (Provedor != P::proIssCuritiba)
        texto = pnfsConversao::RemoveXmlLang(pnfsConversao::RemovePrefixosXml(texto, Provedor), Provedor);
    texto = pnfsConversao::RemoveNamespacesXml(texto);
    // The cleaned text is kept because LerMensagens uses it whole for proIPM, as the XML of the
    // note or as the text of a message.
    m_texto = texto;
    // The layout is judged from the cleaned text and later handed to the reader of each note as
    // its VersaoXML.
    m_versao = pnfsConversao::LayoutRetornoPorTagCidade(texto);
    Leitor.setArquivo(texto);
}

// Adds a message to MsgRetorno and returns it, or null when none was added, so a caller that goes
// on to fill its keys has to test the result. The callers do so at once, before another message is
// appended. A null origem skips the test for repeats, which suits messages made up here and not
// taken from an element.
TMsgRetornoNFSeCollectionItem* TRetornoNFSe::Mensagem(const XmlNode& origem, const QString& codigo,
                                                      const QString& texto, const QString& correcao)
{
    // One message per message of the town: an element already given, or one with nothing to say (an
    // element of another layout's name), gives none.
    if (codigo.isEmpty() && texto.isEmpty() && correcao.isEmpty())
        return nullptr;
    // The test for an empty message comes first, so an element that gave nothing is not marked as
    // read. An Erro without ErroID, ErroMensagem and ErroSolucao can therefore still be read by
    // the later block that takes its Codigo and Descricao.
    if (!origem.isNull()) {
        if (m_lidas.contains(origem.raw()))
            return nullptr;
        m_lidas.insert(origem.raw());
    }
    TMsgRetornoNFSeCollectionItem i;
    i.Codigo = codigo;
    i.Mensagem = texto;
    i.Correcao = correcao;
    ListaNFSe.MsgRetorno.append(i);
    return &ListaNFSe.MsgRetorno.last();
}

// Gives the entry already there, or creates it. Branches that complete a single note use it so
// that they add to what LerDocumento stored and do not make a second entry.
TLerListaNFSeCollectionItem& TRetornoNFSe::PrimeiraEntrada()
{
    if (ListaNFSe.CompNFSe.isEmpty())
        ListaNFSe.CompNFSe.append(TLerListaNFSeCollectionItem());
    return ListaNFSe.CompNFSe.first();
}

bool TRetornoNFSe::LerXml()
{
    // Starts as success and is passed by reference through both readings, which lower it or set it
    // anew.
    bool R = true;
    // No document and no parser message means an empty text; with a parser message the text was
    // there but could not be parsed.
    if (!Leitor.Valido()) {
        Mensagem({}, QString(),
                 Leitor.Erro().isEmpty() ? QStringLiteral("Resposta vazia do webservice.")
                                         : QStringLiteral("Resposta inválida do webservice: ") + Leitor.Erro(),
                 QString());
        return false;
    }
    try {
        // The notes come first because LerMensagens relies on what this leaves: for proIPM it
        // completes the first entry and falls back on m_data.
        if (!LerDocumentos(R))
            return false;
        // Messages are read even when no note was found, since an answer that refuses a request
        // may hold nothing else.
        LerMensagens(R);
    } catch (const ELeituraNFSe& e) {
        // ELeituraNFSe is itself a std::exception, so its handler must stand first; it takes the
        // message as a QString, without a trip through what(). Entries and messages gathered
        // before the exception stay in ListaNFSe, while the result is false.
        Mensagem({}, QString(), e.mensagem(), QString());
        return false;
    } catch (const std::exception& e) {
        Mensagem({}, QString(), QString::fromUtf8(e.what()), QString());
        return false;
    }
    return R;
}

// Reads the fields of the whole answer, settles at which level the notes lie, and then reads them
// one by one. A date that is not one raises ELeituraNFSe, which ends the reading in LerXml.
bool TRetornoNFSe::LerDocumentos(bool& R)
{
    TLeitorXml& l = Leitor;
    const auto S = [&](const char* t) { return l.rStr(L(t)); };
    l.GrupoTodo();
    bool raiz = false;
    // The assignment inside the condition is meant: the loop stops at the first name found, which
    // leaves that element as the group of level 1 and as the current group.
    for (const char* r : kRaizes)
        if ((raiz = l.rExtrai(1, L(r))))
            break;
    // These names are tried for their own Provedor and only when no usual root was found.
    if (!raiz && eh({P::proDataSmart}))
        raiz = l.rExtrai(1, QStringLiteral("CompNfse"));
    if (!raiz && eh({P::proISSJoinville}))
        raiz = l.rExtrai(1, QStringLiteral("lote"));
    if (!raiz && eh({P::proInfisc}))
        raiz = l.rExtrai(1, QStringLiteral("NFS-e"));
    if (!raiz)
        raiz = l.rExtrai(1, QStringLiteral("NotaFiscalRelatorioDTO"));
    // No known root means no notes, which is not a failure here: the messages are still to be
    // read.
    if (!raiz)
        return true;

    // The root is the current group, so this and the reads below take the first element of that
    // name anywhere inside it. "0" stands for no batch number, and LerDocumento and the ProTecnos
    // branch test for it.
    m_lote = S("NumeroLote");
    if (m_lote.isEmpty())
        m_lote = QStringLiteral("0");
    // The tag and the form of the date depend on the Provedor: proElotech is read as a date alone,
    // the others with the time.
    if (eh({P::proIPM}))
        m_data = l.rDatHor(QStringLiteral("data_hora_conversao"));
    else if (eh({P::proElotech}))
        m_data = l.rDat(QStringLiteral("DataRecebimento"));
    else
        m_data = l.rDatHor(QStringLiteral("DataRecebimento"));
    // A missing date reads as 0, and then the date of sending is used if the answer has it.
    if (m_data == 0)
        m_data = l.rDatHor(QStringLiteral("DataEnvioLote"));
    QString protocolo = S(eh({P::proIPM}) ? "codigo_autenticidade" : "Protocolo");
    // This Provedor may write a sentence where the protocol should be. It is cleared so that it
    // becomes "0" like a missing protocol.
    if (eh({P::proNFSeBrasil}) &&
        protocolo.toUpper() == QLatin1String("NAO FOI GERADO NUMERO DE PROTOCOLO PARA ESSA TRANSACAO."))
        protocolo.clear();
    if (protocolo.isEmpty())
        protocolo = QStringLiteral("0");
    Protocolo = protocolo;
    // For proCenti the Status is kept as it comes, even empty; for the others an empty Situacao
    // becomes "4".
    if (eh({P::proCenti}))
        Situacao = S("Status");
    else {
        Situacao = S("Situacao");
        if (Situacao.isEmpty())
            Situacao = QStringLiteral("4");
    }

    // The level at which the notes will be sought, always inside the group held one level above.
    // With 2 they are sought in the root, with 3 in a list inside the root, and with 1 in the
    // whole document. The tests below run in order, and a later one that matches replaces the
    // level set by an earlier one.
    int nivel = 2;
    if (l.rExtrai(2, QStringLiteral("ListaNfse")) || l.rExtrai(2, QStringLiteral("notas")) ||
        l.rExtrai(2, QStringLiteral("RetSubstituicao")))
        nivel = 3;
    // For the answer to a cancellation query, the current day replaces the date read above.
    if (l.rExtrai(2, QStringLiteral("RetornoConsultaCancelamento"))) {
        nivel = 3;
        m_data = Hoje();
    }
    // Notes named NFe are sought straight in the root, so the level goes back to 2 even if a list
    // was found. The date becomes the DataEmissaoNFe of the first of them.
    if (l.rExtrai(2, QStringLiteral("NFe"))) {
        nivel = 2;
        m_data = l.rDatHor(QStringLiteral("DataEmissaoNFe"));
    }
    if (eh({P::proDataSmart}) && l.rExtrai(1, QStringLiteral("NFSe")))
        nivel = 1;
    // The name NFE alone is not enough: the notes are sought in the whole document only if this
    // element holds a NotaFiscalRelatorioDTO.
    if (l.rExtrai(1, QStringLiteral("NFE")) && !procura(l.Grupo(), QStringLiteral("NotaFiscalRelatorioDTO")).isNull())
        nivel = 1;
    if (eh({P::proSystemPro}) && l.rExtrai(1, QStringLiteral("NfseSubstituidora")))
        nivel = 1;
    // The documents' container is sought again: the level searches above moved the stored groups.
    l.GrupoTodo();
    for (const char* r : kRaizes)
        if (l.rExtrai(1, L(r)))
            break;
    // Each search runs only if the one before it found nothing, so level 2 ends up holding the
    // first of these containers that exists, in the same order of preference as above.
    if (nivel == 3 && !l.rExtrai(2, QStringLiteral("ListaNfse")) && !l.rExtrai(2, QStringLiteral("notas")) &&
        !l.rExtrai(2, QStringLiteral("RetSubstituicao")))
        l.rExtrai(2, QStringLiteral("RetornoConsultaCancelamento"));

    // A name to look for and how many levels below the usual one it is sought.
    struct Nome {
        const char* tag;
        int mais;
    };
    QList<Nome> nomes;
    for (const char* d : kDocumentos)
        nomes.append({d, 0});
    // With mais at 1 this is sought one level deeper, inside the group last held at the level of
    // the notes: for nivel 3 it is a search at level 4.
    if (eh({P::proActcon}))
        nomes.append({"Nfse", 1});
    // From here on the names belong to particular Provedores. Words as general as "Nfse", "nota"
    // or "Nota" could be something else in another town's answer, so they are not sought for
    // everyone.
    if (eh({P::proAgili, P::proAgiliv2, P::proDataSmart}))
        nomes.append({"Nfse", 0});
    if (eh({P::proEquiplano, P::proIPM}))
        nomes.append({"nfse", 0});
    if (eh({P::proNFSeBrasil, P::proISSJoinville}))
        nomes.append({"nota", 0});
    if (eh({P::proISSJoinville}))
        nomes.append({"nota_recebida", 0});
    if (eh({P::proIssDSF, P::proSiat})) {
        nomes.append({"ConsultaNFSe", 0});
        nomes.append({"NotasConsultadas", 0});
    }
    if (eh({P::proInfisc, P::proInfiscv11}))
        nomes.append({"resPedidoLoteNFSe", 0});
    if (eh({P::proGoverna}))
        nomes.append({"InfRetConsultaNotCan", 0});
    if (eh({P::proIssDSF, P::proCTA}))
        nomes.append({"Nota", 0});
    if (eh({P::proEL})) {
        nomes.append({"notasFiscais", 0});
        nomes.append({"nfeRpsNotaFiscal", 0});
    }
    if (eh({P::proSMARAPD}))
        nomes.append({"nfdok", 0});
    if (eh({P::proISSNet}))
        nomes.append({"NotaFiscalRelatorioDTO", 0});
    if (eh({P::proAssessorPublico}))
        nomes.append({"NOTA", 0});
    if (eh({P::proSigIss}))
        nomes.append({"DadosNota", 0});

    // Raw pointers of the elements already read; they identify an element because all of them
    // belong to the one document held by Leitor.
    QSet<const void*> lidos;
    // k is the occurrence sought, the same for every name, and the first name that has a k-th
    // element supplies it. With two CompNfse and nothing else, k = 1 and k = 2 give the notes, and
    // k = 3 finds none and ends the loop.
    for (int k = 1;; ++k) {
        XmlNode g;
        for (const Nome& n : nomes) {
            if (l.rExtrai(nivel + n.mais, L(n.tag), k)) {
                g = l.Grupo();
                break;
            }
        }
        if (g.isNull())
            break;
        // An element found again under another name (a CompNfse holding an Nfse) is one document.
        if (lidos.contains(g.raw()))
            continue;
        lidos.insert(g.raw());
        // Each document is read by a reader of its own, so the stored groups here stay as they are. The
        // result speaks for every note: one that could not be read is not hidden by a later one.
        const bool lido = LerDocumento(g);
        // The note is read before the flags are joined, so a failure in one does not keep the next
        // from being read.
        R = R && lido;
    }

    // The batch data go to the first entry, which is created if no note was read. A missing batch
    // number or protocol, both "0" by now, makes the answer a failure even when notes were found.
    if (eh({P::ProTecnos})) {
        TLerListaNFSeCollectionItem& e = PrimeiraEntrada();
        e.NFSe.NumeroLote = m_lote;
        e.NFSe.dhRecebimento = m_data;
        e.NFSe.Protocolo = Protocolo;
        if (m_lote == QLatin1String("0") || Protocolo == QLatin1String("0"))
            R = false;
    }
    l.GrupoTodo();
    // Here the batch number serves as the protocol. The notes were read earlier, so their entries
    // keep the previous Protocolo. Numero and NumeroRPS are both filled from NumeroRPS, and R is
    // decided by Sucesso, which must be exactly "true".
    if (eh({P::proCTA}) && l.rExtrai(1, QStringLiteral("RetornoConsultaLote"))) {
        Protocolo = S("NumeroLote");
        TChaveNFeRPS& c = ListaNFSe.ChaveNFeRPS;
        c.Numero = S("NumeroRPS");
        c.InscricaoPrestador = S("InscricaoPrestador");
        c.CodigoVerificacao = S("CodigoVerificacao");
        c.SerieRPS = S("SerieRPS");
        c.NumeroRPS = S("NumeroRPS");
        ListaNFSe.Sucesso = S("Sucesso");
        R = ListaNFSe.Sucesso == QLatin1String("true");
    }
    l.GrupoTodo();
    // Some lists of this Provedor carry the code and text directly, with no MensagemRetorno
    // inside. The root is set again because the lists are sought at level 2.
    if (eh({P::proISSDigital})) {
        for (const char* r : kRaizes)
            if (l.rExtrai(1, L(r)))
                break;
        for (int k = 1; l.rExtrai(2, QStringLiteral("ListaMensagemRetorno"), k); ++k) {
            // A list with items of its own is read, item by item, with the other lists.
            if (!procura(l.Grupo(), QStringLiteral("MensagemRetorno")).isNull())
                continue;
            Mensagem(l.Grupo(), S("Codigo"), S("Mensagem"), S("Correcao"));
        }
    }
    return true;
}

// Reads one note and appends its entry; on failure it returns false and appends nothing. The note
// is first read into t and only then copied, so an entry is not created for a note the reader
// refused.
bool TRetornoNFSe::LerDocumento(const XmlNode& g0)
{
    XmlNode g = g0;
    const XmlNode comp = procura(g, QStringLiteral("CompNfse"));
    // procura ignores letter case, so the name is compared again: only an element spelled exactly
    // CompNfse narrows the note.
    if (!comp.isNull() && comp.localName() == QLatin1String("CompNfse"))
        g = comp;

    // The reader r fills t, so whatever is put in t before r.LerXml() is a starting value that the
    // reader may replace.
    TNFSe t;
    TNFSeR r(t);
    r.VersaoXML = m_versao;
    r.Provedor = Provedor;
    r.TabServicosExt = TabServicosExt;
    r.PathIniCidades = PathIniCidades;
    r.Leitor.setArquivo(DocumentoDoElemento(g));

    // What some layouts give only here; the document reader may read it again.
    TLeitorXml doc;
    // A second reader over the same element, for the fields taken here, so that the reader of r is
    // not disturbed.
    doc.setArquivo(DocumentoDoElemento(g));
    const auto S = [&](const char* tag) { return doc.rStr(L(tag)); };
    if (eh({P::proISSJoinville})) {
        t.CodigoVerificacao = S("codigo_verificacao");
        t.Numero = S("numero");
        t.DataEmissao = doc.rDat(QStringLiteral("data_emissao"));
        t.Tomador.IdentificacaoTomador.CpfCnpj = S("documento");
        // Only "0" means not cancelled; other texts, and a missing element, give snSim. The next
        // branch does the same with "N".
        t.Cancelada = S("cancelada") == QLatin1String("0") ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    } else if (eh({P::proInfisc, P::proInfiscv11})) {
        t.CodigoVerificacao = S("cNFS-e");
        t.Numero = S("nNFS-e");
        t.DataEmissao = doc.rDat(QStringLiteral("dEmi"));
        t.Cancelada = S("cancelada") == QLatin1String("N") ? TnfseSimNao::snNao : TnfseSimNao::snSim;
    } else if (eh({P::proSalvador, P::proNotaBlu})) {
        t.Numero = S("Numero");
        t.CodigoVerificacao = S("CodigoVerificacao");
        t.DataEmissao = doc.rDat(QStringLiteral("DataEmissao"));
        t.Tomador.IdentificacaoTomador.CpfCnpj = S("Cnpj");
    } else if (eh({P::proISSNet})) {
        // The first CNPJ of the note is taken as the provider's, and the taker's is sought inside
        // Tomador.
        t.Prestador.Cnpj = S("CNPJ");
        t.DataEmissao = doc.rDat(QStringLiteral("DataEmissao"));
        const XmlNode tomador = procura(doc.Grupo(), QStringLiteral("Tomador"));
        t.Tomador.IdentificacaoTomador.CpfCnpj = procura(tomador, QStringLiteral("CNPJ")).text().trimmed();
        // The number of the note is the first Numero after Tomador opens, so one standing earlier
        // in the note is passed over. Without a Tomador the number is left to the reader.
        if (!tomador.isNull())
            t.Numero = seguinte(doc.Grupo(), tomador, QStringLiteral("Numero")).text().trimmed();
        t.CodigoVerificacao = procura(doc.Grupo(), QStringLiteral("CodigoAutenticidade")).text().trimmed();
    }
    const bool lido = r.LerXml();
    // A reader that fails without an error text leaves no message; the failure then shows in the
    // result alone.
    if (!lido) {
        if (!r.Erro().isEmpty())
            Mensagem({}, QString(), r.Erro(), QString());
        return false;
    }
    // The entry is appended first and filled through the reference, so nothing may be appended to
    // CompNFSe until the end of this method.
    ListaNFSe.CompNFSe.append(TLerListaNFSeCollectionItem());
    TNFSe& e = ListaNFSe.CompNFSe.last().NFSe;
    for (const char* x : kXml) {
        if (!e.XML.isEmpty())
            break;
        const XmlNode n = procura(g, L(x));
        if (!n.isNull())
            e.XML = interno(n);
    }
    // These two are stored with their own tags, and only when none of the names above gave
    // content.
    if (e.XML.isEmpty()) {
        XmlNode n = procura(g, QStringLiteral("nota_recebida"));
        if (n.isNull())
            n = procura(g, QStringLiteral("Nota"));
        if (!n.isNull())
            e.XML = comTags(n);
    }
    // For the first two the whole note replaces whatever was found above; for proAssessorPublico
    // it serves only if there is still nothing.
    if (eh({P::proAgili, P::proSMARAPD}) || (eh({P::proAssessorPublico}) && e.XML.isEmpty()))
        e.XML = comTags(g);
    // Whatever was chosen above is dropped: the XML is one of these two elements, or empty when
    // neither is there.
    if (eh({P::proEL})) {
        XmlNode n = procura(g, QStringLiteral("notasFiscais"));
        if (n.isNull())
            n = procura(g, QStringLiteral("nfeRpsNotaFiscal"));
        e.XML = n.isNull() ? QByteArray() : comTags(n);
    }
    // The batch number comes from the note itself here, and m_lote keeps it for the entry below.
    if (eh({P::proCTA})) {
        doc.GrupoTodo();
        m_lote = S("NumeroLote");
        m_data = doc.rDat(QStringLiteral("DataProcessamento"));
    }
    // The number of the whole answer goes before the one in the note, which is used when the
    // answer had none ("0").
    e.NumeroLote = m_lote == QLatin1String("0") ? t.NumeroLote : m_lote;
    e.Protocolo = Protocolo;
    e.Situacao = eh({P::proCONAM}) ? t.Situacao : Situacao;
    copia(t, e);
    // This has to follow copia, which also writes Cancelada: for this Provedor the note's own
    // Situacao decides it, with "2" meaning cancelled.
    if (eh({P::proCONAM})) {
        e.Cancelada = e.Situacao == QLatin1String("2") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
        e.MotivoCancelamento = t.MotivoCancelamento;
    }
    e.NfseSubstituidora = t.NfseSubstituidora;
    // copia leaves the instalments out, so they are added here one at a time to the new entry.
    for (int k = 0; k < t.CondicaoPagamento.Parcelas.Count(); ++k) {
        const TParcelasCollectionItem& p = t.CondicaoPagamento.Parcelas.Items(k);
        TParcelasCollectionItem& q = e.CondicaoPagamento.Parcelas.New();
        q.Parcela = p.Parcela;
        q.DataVencimento = p.DataVencimento;
        q.Valor = p.Valor;
    }
    return true;
}

// Fills the keys from the current group of Leitor, which the caller must have set; the group is
// not moved. A key element that is absent leaves its fields as they were.
void TRetornoNFSe::ChavesDe(TChaveNFeRPS& chave)
{
    TLeitorXml& l = Leitor;
    const XmlNode grupo = l.Grupo();
    // A missing element gives an empty text, so a field can be tested without asking whether its
    // element exists.
    const auto campo = [](const XmlNode& g, const char* tag) {
        XmlNode n = procura(g, L(tag));
        return n.isNull() ? QString() : n.text().trimmed();
    };
    const XmlNode nfe = procura(grupo, QStringLiteral("ChaveNFe"));
    // procura ignores letter case, and this comparison demands the exact name, here and for
    // ChaveRPS.
    if (!nfe.isNull() && nfe.localName() == QLatin1String("ChaveNFe")) {
        chave.InscricaoPrestador = campo(nfe, "InscricaoPrestador");
        chave.Numero = campo(nfe, "Numero");
        if (chave.Numero.isEmpty())
            chave.Numero = campo(nfe, "NumeroNFe");
        chave.CodigoVerificacao = campo(nfe, "CodigoVerificacao");
    }
    const XmlNode rps = procura(grupo, QStringLiteral("ChaveRPS"));
    if (!rps.isNull() && rps.localName() == QLatin1String("ChaveRPS")) {
        // When both keys are present, the InscricaoPrestador of the ChaveRPS replaces the one
        // taken from the ChaveNFe, even if it is empty.
        chave.InscricaoPrestador = campo(rps, "InscricaoPrestador");
        chave.SerieRPS = campo(rps, "SerieRPS");
        chave.NumeroRPS = campo(rps, "NumeroRPS");
    }
}

// Tries the message layouts one after another; several may match the same answer. The ones that
// repeat elements are harmless because Mensagem gives nothing for an element already in m_lidas. R
// comes in with the result of the notes, and some blocks set it anew.
void TRetornoNFSe::LerMensagens(bool& R)
{
    TLeitorXml& l = Leitor;
    const auto S = [&](const char* t) { return l.rStr(L(t)); };
    // The usual three fields, read from whatever group is current at the moment of the call.
    const auto padrao = [&] { return Mensagem(l.Grupo(), S("Codigo"), S("Mensagem"), S("Correcao")); };
    // Every element of that name inside the group of `nivel - 1` (the group itself when it is one and
    // holds no element of its name).
    const auto cada = [&](int nivel, const char* tag, const std::function<void()>& faz) {
        // In an Erro that holds another Erro, k = 1 is the outer one, passed over as a container,
        // and k = 2 is the inner one, given to faz. When the loop ends its last search has failed,
        // so there is no current group and the caller must set one before reading fields.
        for (int k = 1; l.rExtrai(nivel, L(tag), k); ++k) {
            bool container = false;
            for (const XmlNode& f : l.Grupo().childElements())
                container = container || f.localName() == L(tag);
            if (!container)
                faz();
            l.rExtrai(nivel, L(tag), k); // the item again as the current group
        }
    };
    l.GrupoTodo();

    // 7: the message lists.
    if (l.rExtrai(1, QStringLiteral("ListaMensagemRetorno")) || l.rExtrai(1, QStringLiteral("Listamensagemretorno")) ||
        l.rExtrai(1, QStringLiteral("ListaMensagemRetornoLote"))) {
        cada(2, "MensagemRetorno", [&] {
            TMsgRetornoNFSeCollectionItem* m = padrao();
            // m is null for a message that was empty or already given. The search at level 3 makes
            // IdentificacaoRps the current group, so the Numero read is the one of the RPS.
            if (m && eh({P::proPVH, P::proPronimv2}) && l.rExtrai(3, QStringLiteral("IdentificacaoRps")))
                m->ChaveNFeRPS.Numero = S("Numero");
        });
        cada(2, "MensagemRetornoLote", [&] { padrao(); });
        cada(2, "tcMensagemRetorno", [&] { padrao(); });
    }
    // 8: faults.
    cada(1, "Fault", [&] { Mensagem(l.Grupo(), S("faultcode"), S("faultstring"), QString()); });
    // 9: errors and alerts of the "mensagemRetorno" layout.
    if (l.rExtrai(1, QStringLiteral("mensagemRetorno"))) {
        if (l.rExtrai(2, QStringLiteral("listaErros")))
            cada(3, "erro", [&] { Mensagem(l.Grupo(), S("cdMensagem"), S("dsMensagem"), S("dsCorrecao")); });
        l.rExtrai(1, QStringLiteral("mensagemRetorno"));
        if (l.rExtrai(2, QStringLiteral("listaAlertas")))
            cada(3, "alerta", [&] { Mensagem(l.Grupo(), S("cdMensagem"), S("dsMensagem"), S("dsCorrecao")); });
    }
    // 10 to 12: lists anywhere in the answer.
    if (l.rExtrai(1, QStringLiteral("Alertas")))
        cada(2, "Alerta", [&] { Mensagem(l.Grupo(), S("Codigo"), S("Descricao"), QString()); });
    // The search at level 2 also considers the group itself, so this serves both an Erro that is
    // the message and an Erro that wraps others.
    if (l.rExtrai(1, QStringLiteral("Erro")))
        cada(2, "Erro", [&] { Mensagem(l.Grupo(), S("ErroID"), S("ErroMensagem"), S("ErroSolucao")); });
    if (l.rExtrai(1, QStringLiteral("Erros")))
        cada(2, "Erro", [&] {
            // The text may be in Descricao, be the whole content of the element, as in an Erro
            // holding just words, or be in an Erro element.
            QString texto = S("Descricao");
            if (texto.isEmpty())
                texto = l.Grupo().childElements().isEmpty() ? l.Grupo().text().trimmed() : S("Erro");
            TMsgRetornoNFSeCollectionItem* m = Mensagem(l.Grupo(), S("Codigo"), texto, S("AvisoTecnico"));
            // Mensagem does not move the reader, so the current group is still this error and its
            // keys can be read from it.
            if (m && eh({P::proIssDSF, P::proSiat}))
                ChavesDe(m->ChaveNFeRPS);
        });
    // 13
    if (eh({P::proNFSeBrasil}) && l.rExtrai(1, QStringLiteral("erros")))
        cada(2, "erro", [&] { Mensagem(l.Grupo(), QString(), l.Grupo().text().trimmed(), QString()); });
    // 14
    if (eh({P::proGoverna})) {
        l.GrupoTodo();
        cada(1, "DesOco", [&] {
            const QString t = l.Grupo().text().trimmed();
            // These texts report success, so they do not become messages.
            if (!t.contains(QLatin1String("OK!")) && !t.contains(QString::fromUtf8("RPS já Importado")) &&
                !t.contains(QLatin1String("Sucesso")))
                Mensagem(l.Grupo(), QString(), t, QString());
        });
        cada(1, "InfRetConsultaNotCan", [&] {
            // Made with no origin element, so the answer about cancellation and its date are two
            // messages and neither is dropped as a repeat.
            Mensagem({}, QString(),
                     S("SitCan") == QLatin1String("N") ? QStringLiteral("Nota não cancelada!") : QStringLiteral("Nota cancelada!"),
                     QString());
            const QString data = S("DatCan");
            if (!data.isEmpty())
                Mensagem({}, QString(), QStringLiteral("Data de Cancelamento: ") + data, QString());
        });
        // R becomes true whatever the notes gave, and an entry holding only the day of receipt is
        // added after those already read.
        R = true;
        ListaNFSe.CompNFSe.append(TLerListaNFSeCollectionItem());
        ListaNFSe.CompNFSe.last().NFSe.dhRecebimento = Hoje();
    }
    // 15
    if (eh({P::proEgoverneISS}) && l.rExtrai(1, QStringLiteral("EmitirResponse"))) {
        // Only the exact text "false" means success, so a missing Erro is reported as an error.
        if (S("Erro") != QLatin1String("false"))
            Mensagem(l.Grupo(), QStringLiteral("Erro"), S("MensagemErro"), QString());
        else {
            ListaNFSe.CompNFSe.append(TLerListaNFSeCollectionItem());
            TNFSe& n = ListaNFSe.CompNFSe.last().NFSe;
            n.Autenticador = S("Autenticador");
            n.Link = S("Link");
            n.Numero = S("Numero");
        }
    }
    // 16
    if (eh({P::proIssDSF, P::proSP, P::proNotaBlu, P::proSiat})) {
        // An exception in this block lowers R and the blocks below still run; it does not reach
        // LerXml.
        try {
            bool achou = false;
            // The first of these found becomes level 1, in which the keys, alerts and errors are
            // sought.
            for (const char* r : {"RetornoConsulta", "RetornoConsultaLote", "RetornoEnvioRPS", "EnvioRPSResult"})
                if ((achou = l.rExtrai(1, L(r))))
                    break;
            if (achou) {
                ListaNFSe.Sucesso = S("Sucesso");
                for (int k = 1; l.rExtrai(2, QStringLiteral("ChaveNFeRPS"), k); ++k) {
                    // These items carry keys and no text. Mensagem would refuse them as empty, so
                    // they are appended directly and marked in m_lidas by hand. MsgRetorno can
                    // therefore hold items that are not errors.
                    if (m_lidas.contains(l.Grupo().raw()))
                        continue;
                    m_lidas.insert(l.Grupo().raw());
                    TMsgRetornoNFSeCollectionItem i;
                    ListaNFSe.MsgRetorno.append(i);
                    ChavesDe(ListaNFSe.MsgRetorno.last().ChaveNFeRPS);
                }
                for (const char* tag : {"Alerta", "Erro"})
                    for (int k = 1; l.rExtrai(2, L(tag), k); ++k) {
                        // Alerts and errors already given by the blocks above come back null here
                        // and are not repeated.
                        TMsgRetornoNFSeCollectionItem* m = Mensagem(l.Grupo(), S("Codigo"), S("Descricao"), QString());
                        if (m)
                            ChavesDe(m->ChaveNFeRPS);
                    }
                // Finding the return element is enough for R; what the town said of the request
                // itself stays in Sucesso.
                R = true;
            }
        } catch (const std::exception&) {
            R = false;
        }
    }
    // 17
    if (eh({P::proNotaBlu})) {
        l.GrupoTodo();
        if (l.rExtrai(1, QStringLiteral("RetornoEnvioRPS")))
            ListaNFSe.Sucesso = S("Sucesso");
        R = true;
    }
    // 18
    if (eh({P::proCONAM}) && l.rExtrai(1, QStringLiteral("Messages")))
        cada(2, "Message", [&] { Mensagem(l.Grupo(), S("Id"), S("Description"), QString()); });
    // 19, 20
    if (eh({P::proSpeedGov, P::proCoplan})) {
        l.GrupoTodo();
        // Items standing outside a list; those already read from one are in m_lidas and give
        // nothing.
        cada(1, "MensagemRetorno", [&] { padrao(); });
    }
    // 21
    if (eh({P::proEL}))
        cada(1, "mensagens", [&] { Mensagem(l.Grupo(), QString(), l.Grupo().text().trimmed(), QString()); });
    // 22
    if (eh({P::proIPM})) {
        try {
            l.GrupoTodo();
            const bool retorno = l.rExtrai(1, QStringLiteral("retorno"));
            // A first code beginning with "00001" is not treated as an error, and the reading goes
            // on to the note below.
            if (retorno && l.rExtrai(2, QStringLiteral("mensagem")) && S("codigo").left(5) != QLatin1String("00001"))
                cada(3, "codigo", [&] {
                    // The code is the first five characters and the message keeps the whole text:
                    // "00123 - x" gives the code "00123" and the message "00123 - x".
                    const QString c = l.Grupo().text().trimmed();
                    Mensagem(l.Grupo(), c.left(5), c, QString());
                });
            // With no message from this or an earlier block, the retorno itself describes the
            // note.
            if (ListaNFSe.MsgRetorno.isEmpty() && retorno) {
                // The searches above moved the current group, so the retorno is made current again
                // before its fields are read.
                l.rExtrai(1, QStringLiteral("retorno"));
                TChaveNFeRPS& c = ListaNFSe.ChaveNFeRPS;
                c.Numero = S("numero_nfse");
                if (c.Numero.isEmpty())
                    c.Numero = S("numero_rps");
                c.CodigoVerificacao = S("cod_verificador_autenticidade");
                if (c.CodigoVerificacao.isEmpty())
                    c.CodigoVerificacao = S("codigo_autenticidade");
                // Completes the note that LerDocumento may have stored, or starts one.
                TNFSe& n = PrimeiraEntrada().NFSe;
                n.InfID.ID = S("numero_nfse");
                n.Numero = S("numero_nfse");
                if (n.Numero.isEmpty())
                    n.Numero = S("numero_nfe");
                n.DataEmissao = dataHora(S("data_nfse"), S("hora_nfse"));
                n.Competencia = n.DataEmissao == 0 ? QString() : pnfsNFSeW::DataHoraDe(n.DataEmissao).toString(QStringLiteral("dd/MM/yyyy"));
                // Without a date of issue, the date LerDocumentos took from the answer is used.
                n.dhRecebimento = n.DataEmissao != 0 ? n.DataEmissao : m_data;
                n.Protocolo = S("codigo_autenticidade");
                n.Link = S("link_nfse");
                n.CodigoVerificacao = S("cod_verificador_autenticidade");
                n.XML = m_texto.toUtf8();
                n.Situacao = S("situacao_codigo_nfse");
                const QString descricao = S("situacao_descricao_nfse");
                // Other descriptions leave Cancelada and Status as they were.
                if (descricao == QLatin1String("Emitida")) {
                    n.Cancelada = TnfseSimNao::snNao;
                    n.Status = TnfseStatusRPS::srNormal;
                } else if (descricao == QLatin1String("Cancelada")) {
                    n.Cancelada = TnfseSimNao::snSim;
                    n.Status = TnfseStatusRPS::srCancelado;
                }
                R = true;
                // Done last, since it makes the rps the current group and the fields of the
                // retorno could no longer be read.
                if (l.rExtrai(2, QStringLiteral("rps"))) {
                    n.IdentificacaoRps.Numero = S("nro_recibo_provisorio");
                    n.IdentificacaoRps.Serie = S("serie_recibo_provisorio");
                    c.NumeroRPS = n.IdentificacaoRps.Numero;
                    c.SerieRPS = n.IdentificacaoRps.Serie;
                }
            }
            // An answer of another shape becomes a message as a whole, so its text is not lost;
            // one known text is replaced by words about the user and password.
            if (!retorno && ListaNFSe.MsgRetorno.isEmpty())
                Mensagem({}, QStringLiteral("00002"),
                         m_texto.contains(QLatin1String("Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario:"))
                             ? QString::fromUtf8("Usuário e/ou senha informados são inválidos")
                             : m_texto,
                         QString());
        } catch (const std::exception&) {
            R = false;
        }
    }
    // 23
    if (eh({P::proGiap})) {
        l.GrupoTodo();
        if (l.rExtrai(1, QStringLiteral("consultaResposta"))) {
            // Anything but "Sim", a missing element included, means that the note does not exist.
            if (S("notaExiste") != QLatin1String("Sim")) {
                Mensagem({}, QStringLiteral("0"), QString::fromUtf8("Nota Não Existe"), QString());
                R = false;
            } else {
                ListaNFSe.ChaveNFeRPS.CodigoVerificacao = S("codigoVerificacao");
                ListaNFSe.ChaveNFeRPS.Numero = S("numeroNota");
                ListaNFSe.ChaveNFeRPS.Link.clear();
                ListaNFSe.Sucesso = QStringLiteral("True");
            }
        }
    }
    // 24
    if (eh({P::proiiBrasilv2})) {
        l.GrupoTodo();
        if (l.rExtrai(1, QStringLiteral("InformacoesNfse"))) {
            ListaNFSe.CompNFSe.append(TLerListaNFSeCollectionItem());
            TNFSe& n = ListaNFSe.CompNFSe.last().NFSe;
            n.IdentificacaoRps.Numero = S("NumeroRps");
            n.IdentificacaoRps.Serie = S("SerieRps");
            n.Prestador.Cnpj = S("Cnpj");
            n.Numero = S("NumeroNfse");
            n.SeriePrestacao = S("SerieNfse");
            n.CodigoVerificacao = S("CodigoVerificacao");
            n.Link = S("LinkNfse");
        }
    }
    // 25: each "item" of type EnvNfe, judged by its "okk".
    if (eh({P::proWebFisco})) {
        l.GrupoTodo();
        for (int k = 1; l.rExtrai(1, QStringLiteral("item"), k); ++k) {
            // With no tag given, the attribute is that of the item itself. Only the end is
            // compared because the value may carry a prefix before the type name.
            const QString tipo = l.rAtributo(QStringLiteral("type"));
            if (!tipo.endsWith(QLatin1String("EnvNfe")))
                continue;
            const QString okk = S("okk");
            // Accepted items give a message too, with the code "A0000", so a message here does not
            // by itself mean a failure.
            Mensagem(l.Grupo(), okk == QLatin1String("OK") ? QStringLiteral("A0000") : QStringLiteral("Erro"), okk, QString());
        }
    }
    // 26
    if (eh({P::proSigIss})) {
        l.GrupoTodo();
        if (l.rExtrai(1, QStringLiteral("RetornoNota"))) {
            if (S("Resultado") == QLatin1String("1")) {
                ListaNFSe.CompNFSe.append(TLerListaNFSeCollectionItem());
                TNFSe& n = ListaNFSe.CompNFSe.last().NFSe;
                n.Numero = S("Nota");
                n.Link = S("LinkImpressao");
            } else if (l.rExtrai(1, QStringLiteral("DescricaoErros"))) {
                R = false;
                if (!S("DescricaoErro").isEmpty())
                    Mensagem(l.Grupo(), S("id"), S("DescricaoProcesso") + QStringLiteral(": ") + S("DescricaoErro"), QString());
            } else {
                // Neither a result of "1" nor a description of errors: reported as a note that
                // does not exist.
                Mensagem({}, QStringLiteral("0"), QString::fromUtf8("Nota Não Existe"), QString());
                R = false;
            }
        }
    }
    // 27
    if (eh({P::proGeisWeb})) {
        l.GrupoTodo();
        if (l.rExtrai(1, QStringLiteral("ConsultaLoteRpsResposta")) || l.rExtrai(1, QStringLiteral("ConsultaNfseResposta")))
            cada(2, "Msg", [&] { Mensagem(l.Grupo(), S("Erro"), S("Status"), QString()); });
    }
    // 28
    if (eh({P::proAssessorPublico})) {
        l.GrupoTodo();
        if (l.rExtrai(1, QStringLiteral("INCONSISTENCIA")))
            cada(2, "ERRO", [&] { Mensagem(l.Grupo(), QString(), l.Grupo().text().trimmed(), QString()); });
    }
}

} // namespace kiv::fiscal::nfselegado

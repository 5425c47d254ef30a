// The general INI form of the service invoice, both ways, over a city layout that keeps the base writer and
// reader: the sections an empty record gives, the optional and documented sections, the tolerant values,
// the lists and their stop keys, the IBS/CBS groups and a round trip whose only differences are the form's
// known losses.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeIniWriter.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/ini/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

using platform::IniFile;

// Gives the city a writer with no XML of its own: GerarXml reports false and the rest stays as
// TNFSeWClass has it. The tests here ask only for INI text, so that result is not checked.
class Escritor : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override { return false; }
};

// Overrides nothing, so what the tests measure is the INI reading of TNFSeRClass itself. The
// fixture builds one directly in ler, and the city hands out the same class.
class Leitor : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
};

// A city that keeps the ABRASF v1 configuration and changes two things: the line break mark, and
// the factories, which return the plain writer and reader above.
class Cidade : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override
    {
        // The base configuration runs first so that the mark set on the next line is the one that
        // stays. In the other order the base could write over it.
        TZUDaNFSeProviderABRASFv1::Configuracao();
        // Makes "|" stand for a line break inside a value: "um|dois" in the text is read as "um",
        // CRLF, "dois". The tests with line breaks in notes and descriptions depend on it.
        FConfigGeral.QuebradeLinha = QStringLiteral("|");
    }
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& n) override { return std::make_unique<Escritor>(n, *this); }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& n) override { return std::make_unique<Leitor>(n, *this); }
    // There is no web service client, so this city serves only work done in memory and on text. A
    // test that transmits needs another city.
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo) override { return nullptr; }
};

// Ties the component to Cidade whatever provider name the municipality's table row carries, so the
// "Ginfes" given in SetUp does not choose the class used here.
class Componente : public TZUDaNFSeX {
protected:
    std::shared_ptr<IZUDaNFSeXProvider> CriarProvider() override { return TZUDaNFSeXProvider::Criar<Cidade>(this); }
};

// The fixed clock given to both the writer and the reader. Dates an empty record lacks come out as
// 05/03/2025, or 05/03/2025 14:30:15 where the time is written, so changing it means changing
// those expected strings too.
const QDateTime kAgora(QDate(2025, 3, 5), QTime(14, 30, 15));

// Holds one configured component per test, with escrever and ler as the two directions. Both
// borrow the component's provider, so configuration changed by a read stays visible for the rest
// of that test, but not in the next one, which gets a new fixture.
class FormaIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the save path into the temporary folder, which QTemporaryDir deletes with the
        // fixture, so anything saved does not stay behind in the working directory.
        nfse.Configuracoes().Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        // The table row is put in place before its code is selected below. The code 3106200
        // appears in both calls and has to be changed in both.
        servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"),
                                                            QStringLiteral("MG"), QStringLiteral("Ginfes")));
        nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
        // Both helpers dereference the provider. A fatal failure in SetUp makes GoogleTest skip
        // the test body, so a missing provider is reported here instead of crashing there.
        ASSERT_NE(nfse.Provider(), nullptr);
    }

    // Takes the record by non-const reference because rendering can change it: a record without
    // items leaves with one appended. Both modes are off by default, which gives the plain form.
    QString escrever(TNFSe& n, bool opcionais = false, bool documentar = false)
    {
        TNFSeIniWriter w(n, *nfse.Provider());
        w.GerarSecaoOpcional = opcionais;
        w.Documentar = documentar;
        // Without this the dates filled from the current time would differ on each run, and two
        // renderings of one record could not be compared.
        w.Agora = [] { return kAgora; };
        return w.GerarArquivoIni();
    }

    // Reads on top of whatever n already holds; nothing is cleared first. Some tests use that by
    // filling a field beforehand to see whether the reader touches it. Conversion errors pass
    // through as exceptions and are not turned into false.
    bool ler(const QString& texto, TNFSe& n)
    {
        Leitor r(n, *nfse.Provider());
        r.Arquivo = texto;
        r.Agora = [] { return kAgora; };
        return r.LerIni();
    }

    // Members are destroyed in reverse order, so the component goes first, while the fake server
    // and the folder it was configured with still exist. Keep nfse last.
    QTemporaryDir pasta;
    testing::FakeServidorMunicipal servidor;
    Componente nfse;
};

// Text ending in CRLF gives a last empty element: "a", CRLF splits into "a" and "". Code that
// looks for blank lines has to allow for it.
QStringList linhas(const QString& texto) { return texto.split(QStringLiteral("\r\n")); }

TEST_F(FormaIni, RegistroVazioDaApenasAsSecoesSemGatilho)
{
    TNFSe n;
    n.tpXML = TtpXML::txmlRPS;
    const QString texto = escrever(n);
    const IniFile ini = IniFile::fromText(texto);
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("IdentificacaoNFSe"), QStringLiteral("IdentificacaoRps"),
                                           QStringLiteral("Prestador"), QStringLiteral("Itens001"),
                                           QStringLiteral("totTrib")}));
    // Start and end are checked on the raw text, because the parsed sections cannot show blank
    // lines or the line ending used.
    EXPECT_TRUE(texto.startsWith(QLatin1String("[IdentificacaoNFSe]\r\nTipoXML=RPS\r\n\r\n[IdentificacaoRps]\r\n")));
    EXPECT_TRUE(texto.endsWith(QLatin1String("pTotTribMun=0\r\n\r\n")));
    // One empty line after each section, none elsewhere.
    const QStringList l = linhas(texto);
    // The text ends in two CRLFs, so the split closes with two empty elements. With 10 elements,
    // the one at 8 is the last section's blank line; it is followed by no header and passes
    // because 8 + 2 equals the size. The loop bound keeps l[i + 1] inside the list.
    for (int i = 0; i + 1 < l.size(); ++i)
        if (l[i].isEmpty())
            EXPECT_TRUE(l[i + 1].startsWith(u'[') || i + 2 == l.size()) << "line " << i;
    // The record has none of these dates, so they come from kAgora. The first two are written as a
    // day only, the third with its time.
    EXPECT_EQ(ini.readString(u"IdentificacaoRps", u"Vencimento"), QStringLiteral("05/03/2025"));
    EXPECT_EQ(ini.readString(u"IdentificacaoRps", u"DataPagamento"), QStringLiteral("05/03/2025"));
    EXPECT_EQ(ini.readString(u"IdentificacaoRps", u"dhRecebimento"), QStringLiteral("05/03/2025 14:30:15"));
    // The item built from the service data, with its fixed values.
    EXPECT_EQ(ini.readString(u"Itens001", u"TipoUnidade"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(u"Itens001", u"Quantidade"), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(u"Itens001", u"ValorUnitario"), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(u"Itens001", u"Tributavel"), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(u"Itens001", u"TribMunPrestador"), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(u"Itens001", u"SituacaoTributaria"), QStringLiteral("0"));
    // valueExists separates a key that was written from one left out, which an empty string from
    // readString would not. CodServico is there even for an empty record, while the two keys after
    // it are omitted.
    EXPECT_TRUE(ini.valueExists(u"Itens001", u"CodServico"));
    EXPECT_FALSE(ini.valueExists(u"Itens001", u"ValorRecebido"));
    EXPECT_FALSE(ini.valueExists(u"Itens001", u"CodMunPrestacao"));
    // Rendering is not free of side effects: whoever writes a record without items and then counts
    // them, or writes it again, finds this one.
    EXPECT_EQ(n.Servico.ItemServico.Count(), 1) << "the record keeps the item the rendering appended";
}

TEST_F(FormaIni, ValorRecebidoDoItemDosDadosDoServico)
{
    struct Caso {
        const char* nome;
        int recebido;
        int totalRecebido;
        // Null means the key must be absent, which is different from being written as 0.
        const char* esperado;
    };
    // The received value comes first, so 30 and 40 give 30. At zero the total stands in, so 0 and
    // 40 give 40. With both at zero the key is not written at all.
    for (const Caso& c : {Caso{"o valor recebido", 30, 40, "30"}, Caso{"o total recebido", 0, 40, "40"},
                          Caso{"nenhum", 0, 0, nullptr}}) {
        SCOPED_TRACE(c.nome);
        TNFSe n;
        n.tpXML = TtpXML::txmlRPS;
        n.Servico.Valores.ValorRecebido = Decimal(c.recebido);
        n.Servico.Valores.ValorTotalRecebido = Decimal(c.totalRecebido);
        const IniFile ini = IniFile::fromText(escrever(n));
        if (c.esperado)
            EXPECT_EQ(ini.readString(u"Itens001", u"ValorRecebido"), QString::fromLatin1(c.esperado));
        else
            EXPECT_FALSE(ini.valueExists(u"Itens001", u"ValorRecebido"));
    }
}

TEST_F(FormaIni, SecoesOpcionaisComTodasAsSecoes)
{
    TNFSe n;
    n.tpXML = TtpXML::txmlRPS;
    // The same empty record as in the first test, now with the optional sections switched on, so
    // each section found below was opened by the flag and not by its data.
    const IniFile ini = IniFile::fromText(escrever(n, true));
    for (const char* s : {"NFSeSubstituicao", "RpsSubstituido", "Tomador", "Intermediario", "Transportadora",
                          "CondicaoPagamento", "EnderecoServico001", "tribMun", "tribFederal", "Evento"})
        EXPECT_TRUE(ini.sectionExists(QString::fromLatin1(s))) << s;
    // The "?" default tells the two cases apart: a missing key would return "?", while an empty
    // result shows that the key was written with no value.
    EXPECT_EQ(ini.readString(u"Tomador", u"CNPJCPF", QStringLiteral("?")), QString());
    EXPECT_EQ(ini.readString(u"CondicaoPagamento", u"QtdParcela"), QStringLiteral("0"));
    // An unset due date is written as 30/12/1899 and not left blank, whereas DataCriacao takes the
    // day from kAgora. The two dates of this section do not share one rule.
    EXPECT_EQ(ini.readString(u"CondicaoPagamento", u"DataVencimento"), QStringLiteral("30/12/1899"));
    EXPECT_TRUE(ini.valueExists(u"CondicaoPagamento", u"InstrucaoPagamento"));
    EXPECT_EQ(ini.readString(u"CondicaoPagamento", u"CodigoVencimento"), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(u"CondicaoPagamento", u"DataCriacao"), QStringLiteral("05/03/2025"));
    EXPECT_FALSE(ini.sectionExists(u"IBSCBSDPS")) << "the IBS/CBS group has its own condition";
}

TEST_F(FormaIni, ModoDocumentado)
{
    TNFSe n;
    n.tpXML = TtpXML::txmlRPS;
    const QString texto = escrever(n, false, true);
    EXPECT_TRUE(texto.contains(QStringLiteral("[Tomador]\r\n; Seção Opcional que contem dados do Tomador.\r\n[")))
        << "a section whose trigger fails keeps its comment alone, with no empty line";
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "[Prestador]\r\n; 1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora Pais\r\n")));
    // The comparison is letter by letter, so the uneven space in "3 =Optante MEEPP" is part of the
    // expected text. The key follows on the very next line.
    EXPECT_TRUE(texto.contains(QStringLiteral("; 1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP\r\nopSimpNac=")));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("[Parcelas01]\r\n; O Indice varia de 01 até 99, deve ser informado com 2 digito(s).\r\n")));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("[Itens001]\r\n; O Indice varia de 001 até 999, deve ser informado com 3 digito(s).\r\n")));
    // The upper limit does not always follow from the width: two digits go to 99 and three to 999,
    // but this four-digit list stops at 1000.
    EXPECT_TRUE(texto.contains(QStringLiteral(
        "; O Indice varia de 0001 até 1000, deve ser informado com 4 digito(s).")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ZUDa")));
    const int g = int(texto.indexOf(QLatin1String("[Genericos1]\r\n")));
    // indexOf gives -1 when the section is missing, and the slice below would then start from the
    // wrong place. The fatal check stops the test before that.
    ASSERT_GE(g, 0);
    // Skips the header itself and takes the three lines after it: two comments, then the next
    // header. The section therefore has no key at all.
    const QStringList depois = linhas(texto.mid(g)).mid(1, 3);
    EXPECT_TRUE(depois[0].startsWith(u';'));
    EXPECT_TRUE(depois[1].startsWith(u';'));
    EXPECT_TRUE(depois[2].startsWith(u'['));

    TNFSe lida;
    // Documenting and reading back is not neutral: the record had no generic field, but the bare
    // [Genericos1] header is enough to create one with blank title and description.
    ASSERT_TRUE(ler(texto, lida));
    ASSERT_EQ(lida.Genericos.Count(), 1) << "the commented section still exists";
    EXPECT_TRUE(lida.Genericos[0].Titulo.isEmpty());
    EXPECT_TRUE(lida.Genericos[0].Descricao.isEmpty());
}

TEST_F(FormaIni, DecimaisTolerantes)
{
    struct Caso {
        const char* texto;
        const char* valor;
    };
    // With both separators present the last one is the decimal mark, so "1.234,5" and "1,234.5"
    // both give 1234.5. A lone point or comma is also decimal, so "7.25" is not 725. Text that is
    // no number gives 0 without an error.
    for (const Caso& c : {Caso{"7,25", "7.25"}, Caso{"7.25", "7.25"}, Caso{"1.234,5", "1234.5"},
                          Caso{"1,234.5", "1234.5"}, Caso{"abc", "0"}, Caso{"", "0"}}) {
        SCOPED_TRACE(c.texto);
        TNFSe n;
        ASSERT_TRUE(ler(QStringLiteral("[Valores]\r\nValorServicos=%1\r\n").arg(QString::fromLatin1(c.texto)), n));
        EXPECT_EQ(n.Servico.Valores.ValorServicos, Decimal::parse(QString::fromLatin1(c.valor)));
    }
}

TEST_F(FormaIni, TipoDoDocumento)
{
    struct Caso {
        const char* nome;
        const char* cabecalho;
        bool le;
    };
    // Only the exact "RPS", an empty type or a missing section lets the data through. The
    // comparison is case-sensitive here, unlike the lookup of section and key names.
    for (const Caso& c : {Caso{"RPS", "[IdentificacaoNFSe]\r\nTipoXML=RPS\r\n", true},
                          Caso{"vazio", "[IdentificacaoNFSe]\r\nTipoXML=\r\n", true},
                          Caso{"sem a seção", "", true},
                          Caso{"rps em minúsculas", "[IdentificacaoNFSe]\r\nTipoXML=rps\r\n", false},
                          Caso{"NFSE", "[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\n", false}}) {
        SCOPED_TRACE(c.nome);
        TNFSe n;
        // A start value that differs from the one in the text shows whether the reader touched the
        // field. An empty start could not tell "skipped" from "read as empty".
        n.IdentificacaoRps.Numero = QStringLiteral("antes");
        // The result is true even for the types whose data is skipped, so a caller cannot learn
        // from it that nothing was taken.
        EXPECT_TRUE(ler(QString::fromUtf8(c.cabecalho) + QStringLiteral("[IdentificacaoRps]\r\nNumero=5\r\n"), n));
        EXPECT_EQ(n.IdentificacaoRps.Numero, c.le ? QStringLiteral("5") : QStringLiteral("antes"));
    }
}

TEST_F(FormaIni, LeituraDasSecoesDoRps)
{
    TNFSe n;
    // The lowercase [identificacaorps] and datapagamento are deliberate input: names are found
    // whatever their case. Several keys conflict or are left out so that the checks below show
    // which source wins.
    ASSERT_TRUE(ler(QStringLiteral("[identificacaorps]\r\nNumero=12\r\ndatapagamento=2025-03-07T10:00:00-03:00\r\n"
                                   "OutrasInformacoes=um|dois\r\n"
                                   "[Servico]\r\nDiscriminacao=a|b\r\nMunicipioPrestacaoServico=3106200\r\n"
                                   "[Itens001]\r\nDescricao=\r\nCodigoMunicipio=3106200\r\nCodMunPrestacao=3550308\r\n"
                                   "idCnae=6201501\r\n"
                                   "[Deducoes001]\r\nValorDeduzir=15\r\nCpfCnpj=12345678909\r\n"
                                   "[Itens002]\r\nDescricao=segundo\r\nValorServicos=10,5\r\n"
                                   "[Itens003]\r\nDescricao=FIM\r\n[Itens004]\r\nDescricao=depois do fim\r\n"
                                   "[Valores]\r\nValorServicos=200\r\nDescontoCondicionado=10\r\n"
                                   "DescontoIncondicionado=5\r\nBaseCalculoPISCOFINS=99\r\nAliquotaPis=1\r\n"
                                   "[tribFederal]\r\npAliqCofins=3\r\n"),
                    n));
    EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("12"));
    // The expected value is 10:00 local time, so the clock time in the text is kept and its -03:00
    // offset is not used to convert it.
    EXPECT_EQ(n.DataPagamento, QDateTime(QDate(2025, 3, 7), QTime(10, 0)));
    EXPECT_EQ(n.OutrasInformacoes, QStringLiteral("um\r\ndois"));
    EXPECT_EQ(n.Servico.Discriminacao, QStringLiteral("a\r\nb"));
    // This flag lives in the provider's configuration and not in n, so it outlasts the reader and
    // is seen by whatever uses the same provider afterwards.
    EXPECT_TRUE(nfse.Provider()->ConfigGeral().ImprimirLocalPrestServ);
    EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no0) << "an absent nature reads as 0";

    // Four item sections give two items: 001 counts despite its blank description, 002 is
    // ordinary, 003 holds the stop word, and 004 is not reached although it is filled in.
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2) << "an empty description is an item, FIM ends the list";
    const TItemServicoCollectionItem& i1 = n.Servico.ItemServico[0];
    // The section gives two towns, CodigoMunicipio=3106200 and CodMunPrestacao=3550308.
    // CodigoMunicipio wins and fills both fields, one as text and one as a number.
    EXPECT_EQ(i1.CodMunPrestacao, QStringLiteral("3106200"));
    EXPECT_EQ(i1.CodigoMunicipio, 3106200);
    // The text has only idCnae, and that one key fills both CNAE fields.
    EXPECT_EQ(i1.CodigoCnae, QStringLiteral("6201501"));
    EXPECT_EQ(i1.idCnae, QStringLiteral("6201501"));
    // [Deducoes001] is read twice with different keys: into the item of the same number and into
    // the service's own list. The item takes CpfCnpj but not ValorDeduzir; the list takes the 15
    // but not the document.
    EXPECT_EQ(i1.DadosDeducao.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(i1.DadosDeducao.ValorADeduzir, Decimal(0)) << "the item's deduction reads its own keys";
    EXPECT_EQ(n.Servico.ItemServico[1].ValorTotal, Decimal::parse(u"10.5")) << "ValorServicos stands in for ValorTotal";
    ASSERT_EQ(n.Servico.Deducao.Count(), 1);
    EXPECT_EQ(n.Servico.Deducao[0].ValorDeduzir, Decimal(15));
    EXPECT_TRUE(n.Servico.Deducao[0].CpfCnpjReferencia.isEmpty());

    const TValores& v = n.Servico.Valores;
    // No total is given, so it is worked out: 200 less the conditional discount of 10 and the
    // unconditional one of 5 is 185.
    EXPECT_EQ(v.ValorTotalNotaFiscal, Decimal(185));
    // [Valores] gives a base of 99 and a PIS rate of 1. [tribFederal] has only pAliqCofins=3, yet
    // its absent keys count as zero and overwrite both.
    EXPECT_EQ(v.BaseCalculoPisCofins, Decimal(0)) << "tribFederal replaces what Valores gave, zeros too";
    EXPECT_EQ(v.AliquotaPis, Decimal(0));
    EXPECT_EQ(v.AliquotaCofins, Decimal(3));
}

TEST_F(FormaIni, ErrosDeConversaoEncerramALeitura)
{
    struct Caso {
        const char* nome;
        const char* texto;
        const char* mensagem;
    };
    // Absent keys are not all tolerated: finNFSe and the document's key type have no default, so a
    // missing one is converted as empty text and the message ends after the colon. The third case
    // supplies finNFSe and indDest to get as far as the document list.
    for (const Caso& c :
         {Caso{"natureza fora da tabela", "[IdentificacaoRps]\r\nNaturezaOperacao=16\r\n",
               "Valor string inválido para TnfseNaturezaOperacao: 16"},
          Caso{"IBSCBSDPS sem finNFSe", "[IBSCBSDPS]\r\ncIndOp=100301\r\n", "Valor string inválido para TfinNFSe: "},
          Caso{"documento sem tipo de chave", "[IBSCBSDPS]\r\nfinNFSe=0\r\nindDest=0\r\n[Documentos0001]\r\nxNome=Fulano\r\n",
               "Valor string inválido para TtipoChaveDFe: "}}) {
        SCOPED_TRACE(c.nome);
        TNFSe n;
        // Written out instead of using EXPECT_THROW because the message is checked too. Without
        // the ADD_FAILURE, a read that does not throw would pass unnoticed.
        try {
            ler(QString::fromUtf8(c.texto), n);
            ADD_FAILURE() << "read without error";
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem));
        }
    }
    TNFSe n;
    // The counterpart of the last case: xDoc alone does not make the section a document, so the
    // list ends before the key type is converted and nothing is thrown. The absent indFinal reads
    // as "no".
    ASSERT_TRUE(ler(QStringLiteral("[IBSCBSDPS]\r\nfinNFSe=0\r\nindDest=1\r\n[Documentos0001]\r\nxDoc=só o texto\r\n"), n));
    EXPECT_EQ(n.IBSCBS.valores.gReeRepRes.documentos.Count(), 0) << "no key of the four: the list ends";
    EXPECT_EQ(n.IBSCBS.indFinal, TindFinal::ifNao);
}

TEST_F(FormaIni, ListasParamNoFimDaFaixaDoFormulario)
{
    // Nine generic fields fill the one-digit range; a tenth index would name Genericos1 again.
    QString texto;
    // QString::arg replaces both occurrences of %1, so each pass adds one section with its
    // matching title, "t1" to "t9".
    for (int i = 1; i <= 9; ++i)
        texto += QStringLiteral("[Genericos%1]\r\nTitulo=t%1\r\n").arg(i);
    TNFSe n;
    ASSERT_TRUE(ler(texto, n));
    EXPECT_EQ(n.Genericos.Count(), 9);
}

TEST_F(FormaIni, QuebraDeLinhaNaoAbreLinhaNoArquivo)
{
    TNFSe n;
    n.tpXML = TtpXML::txmlRPS;
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    // The value holds what would be a header and a key if its line breaks reached the file as they
    // are.
    n.Tomador.Endereco.Complemento = QStringLiteral("fundos\r\n[Prestador]\r\nCNPJ=99999999000191");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    const QString texto = escrever(n);
    EXPECT_EQ(texto.count(QLatin1String("[Prestador]")), 2) << "the section and the text inside one value";
    TNFSe lida;
    ASSERT_TRUE(ler(texto, lida));
    // Each CRLF became one space, so the address comes back on a single line. This is a loss:
    // unlike breaks written with the "|" mark, these are not restored.
    EXPECT_EQ(lida.Tomador.Endereco.Complemento, QStringLiteral("fundos [Prestador] CNPJ=99999999000191"));
    // Empty is right even though 11222333000181 was set above, because the form writes the
    // provider's document under a key that is not read back. Any value here would have come from
    // the address text.
    EXPECT_TRUE(lida.Prestador.IdentificacaoPrestador.CpfCnpj.isEmpty()) << "no key of another section was made";
}

TEST_F(FormaIni, ChaveAusenteTomaOPadraoDoFormulario)
{
    // Each section holds only what opens it, and the record starts with another value in each field: a key read
    // without the form's default would show here.
    TNFSe n;
    n.Tomador.AtualizaTomador = TnfseSimNao::snNao;
    n.Tomador.TomadorExterior = TnfseSimNao::snSim;
    n.NfseCancelamento.Sucesso = false;
    n.IBSCBS.OperExterior = TIndicador::tiSim;
    n.IBSCBS.ConsumoPessoal = TIndicador::tiSim;
    n.IBSCBS.IndOpeOne = TIndicador::tiSim;
    n.IBSCBS.IdLocalIncidencia = TIdLocalIncidencia::liViaExplorada;
    n.Servico.PrestadoEmViasPublicas = false;
    // finNFSe has to be present, since its absence raises an error instead of taking a default.
    // The other keys are there only so that their sections are read.
    ASSERT_TRUE(ler(QStringLiteral("[Tomador]\r\nCNPJCPF=12345678909\r\n[NFSeCancelamento]\r\nMotivoCancelamento=erro\r\n"
                                   "[IBSCBSDPS]\r\nfinNFSe=0\r\nindDest=0\r\n"
                                   "[Servico]\r\nCodigoCnae=6201501\r\n[Itens001]\r\nDescricao=revisão\r\n"),
                    n));
    EXPECT_EQ(n.Tomador.AtualizaTomador, TnfseSimNao::snSim) << "\"1\"";
    EXPECT_EQ(n.Tomador.TomadorExterior, TnfseSimNao::snNao) << "\"2\"";
    EXPECT_TRUE(n.NfseCancelamento.Sucesso);
    EXPECT_EQ(n.IBSCBS.OperExterior, TIndicador::tiNao) << "\"0\"";
    EXPECT_EQ(n.IBSCBS.ConsumoPessoal, TIndicador::tiNao) << "\"0\"";
    EXPECT_EQ(n.IBSCBS.IndOpeOne, TIndicador::tiNao) << "\"0\"";
    EXPECT_EQ(n.IBSCBS.IdLocalIncidencia, TIdLocalIncidencia::liMunicipio) << "\"0\"";
    EXPECT_TRUE(n.Servico.PrestadoEmViasPublicas) << "the service's default is true";
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n.Servico.ItemServico[0].TipoUnidade, TUnidade::tuQtde) << "\"2\"";
}

// Builds a record with data in most groups of the form for the round trip. Values are picked so
// that a field that gets lost or swapped can be told from its neighbour.
TNFSe notaCheia()
{
    TNFSe n;
    n.tpXML = TtpXML::txmlRPS;
    n.IdentificacaoRps.Numero = QStringLiteral("31");
    n.IdentificacaoRps.Serie = QStringLiteral("A1");
    // Differs from DataEmissaoRps in both day and time, so the reader cannot fill one from the
    // other without being noticed.
    n.DataEmissao = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    n.DataEmissaoRps = QDateTime(QDate(2025, 3, 2), QTime(10, 11, 12));
    n.Competencia = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    n.OutrasInformacoes = QStringLiteral("linha um\r\nlinha dois");
    n.NaturezaOperacao = TnfseNaturezaOperacao::no2;
    n.verAplic = QStringLiteral("Kiv 1.0");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("1234");
    n.Prestador.RazaoSocial = QStringLiteral("Oficina Exemplo Ltda");
    n.Prestador.Endereco.Bairro = QStringLiteral("Centro");
    n.Prestador.Endereco.UF = QStringLiteral("MG");
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    n.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
    n.Tomador.RazaoSocial = QStringLiteral("Maria da Silva");
    // With items of its own the record does not get the one built from the service data, so the
    // count is still 2 after the round trip.
    for (int i = 1; i <= 2; ++i) {
        TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
        it.Descricao = QStringLiteral("Serviço %1\r\ncom detalhe").arg(i);
        it.ItemListaServico = QStringLiteral("14.01");
        it.Quantidade = Decimal(i);
        it.ValorUnitario = Decimal::parse(u"125.50");
        // 125.50 times 1 and times 2, so the second item totals exactly 251, the figure checked
        // after reading.
        it.ValorTotal = Decimal::parse(u"125.50") * Decimal(i);
        it.Aliquota = Decimal::parse(u"2.5");
        // Both fields name the same town because the reader fills the two from CodigoMunicipio
        // when that key is present. Different towns here would make the second text differ from
        // the first.
        it.CodMunPrestacao = QStringLiteral("3106200");
        it.CodigoMunicipio = 3106200;
    }
    // Set on the service and not on the items; the round trip checks that the writer carries it
    // into each item's section.
    n.Servico.CodigoNBS = QStringLiteral("114052200");
    TDeducaoCollectionItem& d = n.Servico.Deducao.New();
    d.CpfCnpjReferencia = QStringLiteral("99888777000166");
    d.ValorDeduzir = Decimal(40);
    n.Servico.Valores.tribFed.pAliqPis = Decimal::parse(u"0.65");
    n.Servico.Valores.tribFed.vBCPisCofins = Decimal(251);
    n.Servico.Valores.totTrib.vTotTribFed = Decimal::parse(u"12.3");
    TQuartoCollectionItem& q = n.Quartos.New();
    q.CodigoInternoQuarto = 7;
    q.CheckIn = QDateTime(QDate(2025, 2, 28), QTime(12, 0));
    q.ValorDiaria = Decimal(180);
    n.CondicaoPagamento.QtdParcela = 1;
    n.CondicaoPagamento.DataVencimento = QDateTime(QDate(2025, 4, 5), QTime(0, 0));
    TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
    p.Parcela = QStringLiteral("1");
    p.DataVencimento = QDateTime(QDate(2025, 4, 5), QTime(0, 0));
    p.Valor = Decimal(251);
    n.IBSCBS.cIndOp = QStringLiteral("100301");
    n.IBSCBS.dest.CNPJCPF = QStringLiteral("12345678909");
    n.IBSCBS.dest.xNome = QStringLiteral("Maria da Silva");
    n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
    TdocumentosCollectionItem& doc = n.IBSCBS.valores.gReeRepRes.documentos.New();
    doc.docOutro.nDoc = QStringLiteral("55");
    doc.dtEmiDoc = QDateTime(QDate(2025, 2, 1), QTime(0, 0));
    doc.vlrReeRepRes = Decimal::parse(u"10.01");
    return n;
}

TEST_F(FormaIni, IdaEVoltaPerdeSoOQueOFormularioNaoLe)
{
    TNFSe n = notaCheia();
    const QString primeira = escrever(n);
    const IniFile ini = IniFile::fromText(primeira);
    const QStringList secoes = ini.sections();
    EXPECT_EQ(secoes.indexOf(QStringLiteral("Itens002")), secoes.indexOf(QStringLiteral("Itens001")) + 1)
        << "no address section between items whose street is empty";
    EXPECT_EQ(ini.readString(u"Itens002", u"CodigoNBS"), QStringLiteral("114052200")) << "the service's code";
    TNFSe lida;
    ASSERT_TRUE(ler(primeira, lida));
    EXPECT_EQ(lida.DataEmissaoRps, n.DataEmissaoRps);
    EXPECT_FALSE(lida.DataEmissao.isValid()) << "DataEmissao is not written";
    EXPECT_EQ(lida.OutrasInformacoes, n.OutrasInformacoes);
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(lida.Servico.ItemServico[1].Descricao, n.Servico.ItemServico[1].Descricao);
    EXPECT_EQ(lida.Servico.ItemServico[1].ValorTotal, Decimal(251));
    EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, TCSTIBSCBS::cst000);
    ASSERT_EQ(lida.IBSCBS.valores.gReeRepRes.documentos.Count(), 1);
    EXPECT_EQ(lida.IBSCBS.valores.gReeRepRes.documentos[0].vlrReeRepRes, Decimal::parse(u"10.01"));
    EXPECT_NE(lida.cNFSe, 0) << "reading the RPS form draws a numeric code";
    // The losses of the form: the provider's document and special regime and the taker's person type are
    // written under keys the reader does not read, and so is a deduction's document.
    EXPECT_TRUE(lida.Prestador.IdentificacaoPrestador.CpfCnpj.isEmpty());
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPFNaoIdentificada) << "\"Tipo\" is absent: code 1";

    // Written from the record that was read, not from the original. The fixed clock matters here
    // too: dates filled from the current time are equal in both texts.
    const QString segunda = escrever(lida);
    // Drops just the lines known to be lost and keeps the rest in order, blank lines included. The
    // current section is tracked because a key such as CNPJCPF= also appears where it does
    // survive, and must still be compared there.
    const auto semPerdas = [](const QString& texto) {
        QStringList l = linhas(texto);
        QString secao;
        QStringList r;
        for (const QString& x : l) {
            if (x.startsWith(u'['))
                secao = x;
            // This list mirrors the losses checked above. If the reader learns one of these keys,
            // take it out here, or the comparison will go on hiding differences in it.
            const bool perda = (secao == u"[Prestador]" && (x.startsWith(u"CNPJCPF=") || x.startsWith(u"RegimeEspTrib=")))
                               || (secao == u"[Tomador]" && x.startsWith(u"TipoPessoa="))
                               || (secao == u"[Deducoes001]" && x.startsWith(u"CNPJCPF="));
            if (!perda)
                r << x;
        }
        return r;
    };
    // Proves that the filter has something to do: if the two texts were equal, no loss would
    // remain and the exceptions above would be out of date.
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(semPerdas(segunda), semPerdas(primeira));
}

TEST_F(FormaIni, PeloComponente)
{
    // Set on the component and not on a writer, to test that the setting is passed along. The
    // component's clock is not replaced in this test, so no date is compared.
    nfse.Configuracoes().Geral().GerarTodasSecoes = true;
    TNotasFiscais& notas = nfse.NotasFiscais();
    EXPECT_EQ(notas.GerarIni(), QString()) << "an empty list gives an empty text";
    ASSERT_TRUE(notas.LoadFromIni(QStringLiteral("[IdentificacaoRps]\r\nNumero=21\r\n[Tomador]\r\nCNPJCPF=12345678909\r\n")));
    EXPECT_EQ(notas.Items(0).NFSe().IdentificacaoRps.Numero, QStringLiteral("21"));
    const IniFile ini = IniFile::fromText(notas.GerarIni());
    EXPECT_EQ(ini.readString(u"IdentificacaoRps", u"Numero"), QStringLiteral("21"));
    EXPECT_EQ(ini.readString(u"Tomador", u"CNPJCPF"), QStringLiteral("12345678909"));
    EXPECT_TRUE(ini.sectionExists(u"Transportadora")) << "the component's GerarTodasSecoes reaches the writer";
    // The number comes before the bad nature in the section, so it is already in the record when
    // the conversion throws. The exception reaches the caller.
    EXPECT_THROW(notas.LoadFromIni(QStringLiteral("[IdentificacaoRps]\r\nNumero=22\r\nNaturezaOperacao=16\r\n")),
                 std::exception);
    // The first load gave document 21 and the failed one still added 22. A caller that catches the
    // error has to remove the half-read document itself if it is not wanted.
    ASSERT_EQ(notas.Count(), 2) << "the failed read leaves its document, with what it read before the fault";
    EXPECT_EQ(notas.Items(1).NFSe().IdentificacaoRps.Numero, QStringLiteral("22"));
}

} // namespace
} // namespace kiv::fiscal::nfse

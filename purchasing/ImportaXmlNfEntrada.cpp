/*
 * Turns a supplier's NF-e XML into database rows for an incoming invoice, inside one transaction.
 * Control runs in a fixed order: the file is read and its signature result acted on, the duplicate
 * check runs, the user is asked about an unregistered supplier or carrier, and then the
 * transaction opens, takes an advisory lock and repeats the lookups before writing. The header
 * goes in before the items and instalments because they carry its id, and the item loop
 * accumulates a presumed ST total that is written back to the header at the end. Refusals travel
 * as a private exception type to the handlers at the bottom, which turn every caught failure into
 * an empty result.
 */
#include "purchasing/ImportaXmlNfEntrada.h"

#include "purchasing/CalculosNfEntrada.h"
#include "purchasing/LeituraXmlNfEntrada.h"
#include "purchasing/Registro.h"
#include "purchasing/StatusNfEntrada.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/uFuncoes_Impostos.h"

namespace kiv::purchasing {

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using platform::db::Params;

namespace {

// A refusal that the import has already told the user about.
struct Recusa {};

// SQL template that reduces a document column to upper-case letters and digits, so that
// '12.345.678/0001-90' compares equal to '12345678000190'. A null column becomes an empty string,
// which is why callers have to rule out an empty document before comparing.
const QString kNormalizaDoc = QStringLiteral("regexp_replace(upper(coalesce(%1, '')), '[^0-9A-Z]', '', 'g')");

// The column name is pasted into the SQL text, not bound as a parameter, so pass fixed column
// names here and never values from the invoice.
QString normalizaSql(const QString& coluna) { return kNormalizaDoc.arg(coluna); }

// Turns "no rows" into an empty optional, so callers can tell a missing row from a row with zero
// values, or chain value_or to get a default record.
std::optional<Registro> primeiro(const QList<Registro>& linhas)
{
    if (linhas.isEmpty())
        return std::nullopt;
    return linhas.first();
}

// The pair is directional: the row from RS to SP is a different one from SP to RS, and the import
// reads both. Swapping the arguments compiles but reads the opposite row.
std::optional<Registro> icmExterno(platform::db::Connection& c, const QString& origem, const QString& destino)
{
    return primeiro(carrega(c,
                            QStringLiteral("select * from icmexterno where ufdestino = :ufdestino and uforigem = :uforigem"),
                            Params{{QStringLiteral("ufdestino"), destino}, {QStringLiteral("uforigem"), origem}}));
}

// Finds an earlier entry in either of two ways: by access key, or by supplier document plus number
// and series. The second way reaches the document through the joined supplier row, so an invoice
// stored without a registered supplier can match by key alone. The left join keeps such invoices
// in the search.
bool jaEntrou(platform::db::Connection& c, const TNFe& nfe)
{
    // These values are compared with columns normalised in the SQL below, so both sides must end
    // up in the same form. An empty key or document switches its own branch off; otherwise blank
    // stored values would match every invoice that lacks one.
    Params p{{QStringLiteral("chave"), chaveNua(nfe.infNFe.ID)},
             {QStringLiteral("doc"), documentoNormalizado(nfe.Emit.CNPJCPF)},
             {QStringLiteral("numero"), nfe.Ide.nNF},
             {QStringLiteral("serie"), QString::number(nfe.Ide.serie)}};
    // Stored keys are stripped of a leading NFE and of punctuation, so prefixed and bare forms
    // match. Stored series lose their leading zeros: '001' becomes '1', while '000', blank and
    // null all end as '0', which is what QString::number gives for series 0.
    const QString sql =
        QStringLiteral("select 1 from nf_entrada as nf left join fornecedores as f on f.codigo = nf.id_fornecedor"
                       " where (:chave <> '' and regexp_replace(upper(coalesce(nf.chave, '')), '^NFE|[^0-9A-Z]', '',"
                       " 'g') = :chave)"
                       " or (:doc <> '' and nf.numero_nf = :numero"
                       " and coalesce(nullif(ltrim(trim(nf.serie), '0'), ''), '0') = :serie"
                       " and (%1 = :doc or %2 = :doc)) limit 1")
            .arg(normalizaSql(QStringLiteral("f.cgc")), normalizaSql(QStringLiteral("f.cpf")));
    return !carrega(c, sql, p).isEmpty();
}

// Pads on the left with zeros, because a postal code held as an int has lost them: 1310100 with
// width 8 gives "01310100". A number longer than the width is not cut.
QString digitos(int valor, int largura) { return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0')); }

// Returns the new supplier's codigo, which the caller stores on the invoice. It runs inside the
// import's transaction, so a later refusal undoes the registration too.
int novoFornecedor(platform::db::Connection& c, const TEmit& e)
{
    Registro f;
    // The document goes into cgc whether it is a CNPJ or a CPF. The lookups still find it, since
    // they test both cgc and cpf.
    f.set(QStringLiteral("cgc"), e.CNPJCPF.toUpper());
    f.set(QStringLiteral("razao_social"), e.xNome.toUpper());
    f.set(QStringLiteral("endereco"), e.EnderEmit.xLgr.toUpper());
    f.set(QStringLiteral("numero"), e.EnderEmit.nro.toUpper());
    f.set(QStringLiteral("bairro"), e.EnderEmit.xBairro.toUpper());
    f.set(QStringLiteral("codigo_municipio_ibge"), QString::number(e.EnderEmit.cMun));
    f.set(QStringLiteral("cidade"), e.EnderEmit.xMun.toUpper());
    f.set(QStringLiteral("uf"), e.EnderEmit.UF.toUpper());
    f.set(QStringLiteral("cep"), digitos(e.EnderEmit.CEP, 8));
    f.set(QStringLiteral("telefone1"), e.EnderEmit.fone.toUpper());
    f.set(QStringLiteral("inscricao"), e.IE.toUpper());
    f.set(QStringLiteral("ativo"), QStringLiteral("SIM"));
    // The column list repeats the names set above; a column added to the record has to be added
    // here as well.
    return insere(c, QStringLiteral("fornecedores"), QStringLiteral("codigo"), f,
                  {QStringLiteral("cgc"), QStringLiteral("razao_social"), QStringLiteral("endereco"),
                   QStringLiteral("numero"), QStringLiteral("bairro"), QStringLiteral("codigo_municipio_ibge"),
                   QStringLiteral("cidade"), QStringLiteral("uf"), QStringLiteral("cep"), QStringLiteral("telefone1"),
                   QStringLiteral("inscricao"), QStringLiteral("ativo")});
}

// The document is stored in cgc, the one column that the carrier lookup searches; putting it
// elsewhere would make the next import ask about the same carrier again.
int novaTransportadora(platform::db::Connection& c, const TTransporta& t)
{
    Registro r;
    r.set(QStringLiteral("razao_social"), t.xNome.toUpper());
    r.set(QStringLiteral("inscricao"), t.IE.toUpper());
    r.set(QStringLiteral("endereco"), t.xEnder.toUpper());
    r.set(QStringLiteral("cidade"), t.xMun.toUpper());
    r.set(QStringLiteral("uf"), t.UF.toUpper());
    r.set(QStringLiteral("cgc"), t.CNPJCPF.toUpper());
    return insere(c, QStringLiteral("transportadoras"), QStringLiteral("codigo"), r,
                  {QStringLiteral("razao_social"), QStringLiteral("inscricao"), QStringLiteral("endereco"),
                   QStringLiteral("cidade"), QStringLiteral("uf"), QStringLiteral("cgc")});
}

// Columns handed to insere for the invoice header. Some are set conditionally, such as qvol when
// the invoice has a volume, or status for a known origin, so a record may lack some of the names
// listed. Keep this list in step with the nf.set calls.
const QStringList kColunasCabecalho = {
    QStringLiteral("difal"), QStringLiteral("chave"), QStringLiteral("id_fornecedor"), QStringLiteral("transportadora"),
    QStringLiteral("cod_uf_ibge"), QStringLiteral("natop"), QStringLiteral("indpag"), QStringLiteral("mod"),
    QStringLiteral("serie"), QStringLiteral("numero_nf"), QStringLiteral("data_emissao"), QStringLiteral("tiponf"),
    QStringLiteral("cod_mun_ibge"), QStringLiteral("tpimp"), QStringLiteral("tpemis"), QStringLiteral("tpamb"),
    QStringLiteral("finnfe"), QStringLiteral("procemi"), QStringLiteral("cdv"), QStringLiteral("verproc"),
    QStringLiteral("vbc"), QStringLiteral("vicms"), QStringLiteral("vbcst"), QStringLiteral("vst"),
    QStringLiteral("vprod"), QStringLiteral("vfrete"), QStringLiteral("vseg"), QStringLiteral("vii"),
    QStringLiteral("vipi"), QStringLiteral("voutro"), QStringLiteral("vdesc"), QStringLiteral("vnf"),
    QStringLiteral("modfrete"), QStringLiteral("qvol"), QStringLiteral("esp"), QStringLiteral("nvol"),
    QStringLiteral("pesob"), QStringLiteral("nlacres"), QStringLiteral("nfat"), QStringLiteral("vorig"),
    QStringLiteral("vliq"), QStringLiteral("frete_nota"), QStringLiteral("status"), QStringLiteral("tipo_entrada"),
    QStringLiteral("xml"), QStringLiteral("xml_verificado"),
};

// Columns handed to insere for each item, to be kept in step with the it.set calls.
// qtde_conferida, id_produto and id_marca are absent from the record when their conditions do not
// hold.
const QStringList kColunasItem = {
    QStringLiteral("id_nf_entrada"), QStringLiteral("codigo_prod_fornec"), QStringLiteral("descricao_original"),
    QStringLiteral("cean"), QStringLiteral("ncm"), QStringLiteral("cest"), QStringLiteral("cfop"),
    QStringLiteral("ucom"), QStringLiteral("qcom"), QStringLiteral("vuncom"), QStringLiteral("vprod"),
    QStringLiteral("qtde_real"), QStringLiteral("qtde_conferida"), QStringLiteral("ceantrib"), QStringLiteral("utrib"),
    QStringLiteral("qtrib"), QStringLiteral("vuntrib"), QStringLiteral("indtot"), QStringLiteral("vfrete"),
    QStringLiteral("vseg"), QStringLiteral("voutro"), QStringLiteral("vdesc"), QStringLiteral("valor_real"),
    QStringLiteral("orig"), QStringLiteral("cst"), QStringLiteral("modbc"), QStringLiteral("modbcst"),
    QStringLiteral("picms"), QStringLiteral("vbc"), QStringLiteral("vicms"), QStringLiteral("pmvast"),
    QStringLiteral("vbcst"), QStringLiteral("picmsst"), QStringLiteral("vicmsst"), QStringLiteral("vicmssret"),
    QStringLiteral("vbcstret"), QStringLiteral("pcredsn"), QStringLiteral("vcredicmss"), QStringLiteral("pst"),
    QStringLiteral("cenq"), QStringLiteral("i_cst"), QStringLiteral("i_pipi"), QStringLiteral("i_vbc"),
    QStringLiteral("i_vipi"), QStringLiteral("p_cst"), QStringLiteral("p_vbc"), QStringLiteral("p_ppis"),
    QStringLiteral("p_vpis"), QStringLiteral("c_cst"), QStringLiteral("c_vbc"), QStringLiteral("c_pcofins"),
    QStringLiteral("c_vcofins"), QStringLiteral("id_produto"), QStringLiteral("id_marca"), QStringLiteral("difal"),
};

} // namespace

// Both callbacks in `dialogos` must be set: calling an empty std::function throws, and the
// handlers below call alerta themselves, so that exception would leave the function. The
// component's invoice list is emptied and afterwards holds the imported invoice, so callers must
// not expect its previous content to survive.
ResultadoImportacao importa_xml_nf_entrada(platform::db::Connection& c, TZUDaNFe& componente,
                                           const EmpresaEntrada& empresa, const ImportacaoXml& imp,
                                           const DialogosImportacao& dialogos)
{
    const auto alerta = [&](const QString& m) { dialogos.alerta(QStringLiteral("Alerta"), m); };
    // Everything that can refuse or fail sits inside this block, including the transaction object.
    // Leaving early therefore destroys the transaction uncommitted before a handler shows its
    // message.
    try {
        // A supplier's file is outside input: read once, its signature and signer checked, and the invoice
        // read from the signed element only.
        const XmlNfEntrada arquivo = leXmlNfEntrada(imp.caminho, imp.certificadosConfiaveis);
        if (arquivo.situacao == XmlNfEntrada::Situacao::Recusada) {
            alerta(arquivo.motivo);
            throw Recusa();
        }
        // Declining here ends the import without a further alert, as the user has just made the
        // choice. Accepting lets it continue, and the header then records xml_verificado as "NAO".
        if (arquivo.situacao == XmlNfEntrada::Situacao::SemRaizes && !dialogos.confirma(kPerguntaNaoVerificada))
            throw Recusa();

        // `nota` and `nfe` are references into this shared list, and the rest of the import reads
        // through them. Clearing the list or adding to it further down could leave them dangling.
        TNotasFiscais& lista = componente.NotasFiscais();
        lista.Clear();
        NotaFiscal& nota = lista.Add();
        nota.LerXML(arquivo.nfe);
        const TNFe& nfe = nota.NFe;
        // The header's natop is taken from item 0, so an invoice without items has to stop here.
        // The message reaches the user through the std::exception handler.
        if (nfe.Det.Count() == 0)
            throw std::runtime_error("A NF-e não possui itens");

        const auto msgCfop = [&](const QString& m) { alerta(m); };
        // Trimmed and upper-cased because it is compared with empresa.uf and used as a key into
        // the state tables. empresa.uf is used as it stands, so it must already have that form.
        const QString ufEmit = nfe.Emit.EnderEmit.UF.trimmed().toUpper();

        // The repeat check runs before any question, whoever the supplier turns out to be.
        if (jaEntrou(c, nfe)) {
            alerta(kNotaJaEntrou);
            throw Recusa();
        }

        // The questions come before the transaction opens, so nothing stays locked while they wait.
        const QString doc = documentoNormalizado(nfe.Emit.CNPJCPF);
        // A lambda because the same lookup runs twice: once to decide whether to ask, and again
        // under the lock. When several suppliers share the document, the lowest codigo wins, so
        // repeated imports choose the same one. Callers treat zero or less as not registered.
        const auto fornecedorCadastrado = [&] {
            return doc.isEmpty() ? 0
                                 : primeiro(carrega(c,
                                                    QStringLiteral("select codigo from fornecedores where %1 = :doc"
                                                                   " or %2 = :doc order by codigo limit 1")
                                                        .arg(normalizaSql(QStringLiteral("cgc")),
                                                             normalizaSql(QStringLiteral("cpf"))),
                                                    Params{{QStringLiteral("doc"), doc}}))
                                       .value_or(Registro())
                                       .inteiro(QStringLiteral("codigo"));
        };
        // Also empty when the invoice names no carrier; the lookup then gives 0 without running a
        // query, and no question is asked.
        const QString docTransp = documentoNormalizado(nfe.Transp.Transporta.CNPJCPF);
        const auto transportadoraCadastrada = [&] {
            return docTransp.isEmpty()
                       ? 0
                       : primeiro(carrega(c,
                                          QStringLiteral("select codigo from transportadoras where %1 = :doc"
                                                         " order by codigo limit 1")
                                              .arg(normalizaSql(QStringLiteral("cgc"))),
                                          Params{{QStringLiteral("doc"), docTransp}}))
                             .value_or(Registro())
                             .inteiro(QStringLiteral("codigo"));
        };
        // Holds the user's consent and nothing more; the insert waits until the transaction is
        // open. Short-circuiting means the question appears only for a supplier with a document
        // that is not registered. Declining does not stop the import: the invoice is stored with
        // supplier 0 and its items stay unlinked.
        const bool cadastraFornecedor = !doc.isEmpty() && fornecedorCadastrado() <= 0
                                        && dialogos.confirma(QStringLiteral("Fornecedor não cadastrado, deseja adicionar?"));
        // An invoice without a carrier asks nothing about one.
        const bool cadastraTransportadora =
            !docTransp.isEmpty() && transportadoraCadastrada() <= 0
            && dialogos.confirma(QStringLiteral("Transportadora não cadastrada, deseja adicionar?"));

        // From here on every write belongs to this transaction, including the supplier, carrier
        // and NCM rows, so they stay or vanish together with the invoice.
        platform::db::Transaction tx(c);
        // Imports of the same file at several workstations queue here, and each one looks again
        // once the one before it committed: one invoice, one supplier.
        c.execSql(QStringLiteral("select pg_advisory_xact_lock(hashtext('nf_entrada'), hashtext(:chave))"),
                  Params{{QStringLiteral("chave"), chaveNua(nfe.infNFe.ID).isEmpty()
                                                       ? doc + u'|' + QString::number(nfe.Ide.nNF) + u'|'
                                                             + QString::number(nfe.Ide.serie)
                                                       : chaveNua(nfe.infNFe.ID)}});
        // Has to come after the lock: another workstation may have committed this invoice during
        // the wait. It relies on each statement seeing newly committed rows, as PostgreSQL's
        // default read committed level does; a snapshot taken before the lock would miss them.
        if (jaEntrou(c, nfe)) {
            alerta(kNotaJaEntrou);
            throw Recusa();
        }
        // Looked up again rather than reusing the first answer, since someone may have registered
        // the supplier while the questions were open. In that case the existing codigo is used and
        // the consent given earlier has no effect.
        int fornecedor = fornecedorCadastrado();
        if (fornecedor <= 0 && cadastraFornecedor)
            fornecedor = novoFornecedor(c, nfe.Emit);

        Registro nf;
        nf.set(QStringLiteral("difal"), imp.difal);
        // Kept as the XML's Id writes it; jaEntrou strips the prefix and punctuation when it
        // compares.
        nf.set(QStringLiteral("chave"), nfe.infNFe.ID);
        nf.set(QStringLiteral("id_fornecedor"), fornecedor);

        // Same pattern as the supplier: look again, insert only with consent, and otherwise store
        // 0.
        int transportadora = transportadoraCadastrada();
        if (transportadora <= 0 && cadastraTransportadora)
            transportadora = novaTransportadora(c, nfe.Transp.Transporta);
        nf.set(QStringLiteral("transportadora"), transportadora);

        const auto& ide = nfe.Ide;
        nf.set(QStringLiteral("cod_uf_ibge"), ide.cUF);
        // Filled from the first item's CFOP after conversion to its incoming form, not from the
        // XML's own description of the operation. Each item converts its own CFOP separately in
        // the loop.
        nf.set(QStringLiteral("natop"), shell::converte_cfop_entrada(nfe.Det.Items(0).Prod.CFOP, msgCfop));
        nf.set(QStringLiteral("indpag"), IndPagToStr(ide.indPag));
        nf.set(QStringLiteral("mod"), QString::number(ide.modelo));
        nf.set(QStringLiteral("serie"), QString::number(ide.serie));
        nf.set(QStringLiteral("numero_nf"), ide.nNF);
        nf.set(QStringLiteral("data_emissao"), ide.dEmi.date());
        nf.set(QStringLiteral("tiponf"), TipoNFeToCodigo(ide.tpNF));
        nf.set(QStringLiteral("cod_mun_ibge"), ide.cMunFG);
        nf.set(QStringLiteral("tpimp"), TipoImpressaoToCodigo(ide.tpImp));
        nf.set(QStringLiteral("tpemis"), TipoEmissaoToCodigo(ide.tpEmis));
        nf.set(QStringLiteral("tpamb"), TipoAmbienteToCodigo(ide.tpAmb));
        nf.set(QStringLiteral("finnfe"), FinalidadeNFeToStr(ide.finNFe));
        nf.set(QStringLiteral("procemi"), ProcessoEmissaoToCodigo(ide.procEmi));
        nf.set(QStringLiteral("cdv"), QString::number(ide.cDV));
        nf.set(QStringLiteral("verproc"), ide.verProc);
        const auto& t = nfe.Total.ICMSTot;
        nf.set(QStringLiteral("vbc"), t.vBC);
        nf.set(QStringLiteral("vicms"), t.vICMS);
        nf.set(QStringLiteral("vbcst"), t.vBCST);
        // The supplier's declared total. It is replaced after the item loop if any presumed ST was
        // worked out.
        nf.set(QStringLiteral("vst"), t.vST);
        nf.set(QStringLiteral("vprod"), t.vProd);
        nf.set(QStringLiteral("vfrete"), t.vFrete);
        nf.set(QStringLiteral("vseg"), t.vSeg);
        nf.set(QStringLiteral("vii"), t.vII);
        nf.set(QStringLiteral("vipi"), t.vIPI);
        nf.set(QStringLiteral("voutro"), t.vOutro);
        nf.set(QStringLiteral("vdesc"), t.vDesc);
        nf.set(QStringLiteral("vnf"), t.vNF);
        nf.set(QStringLiteral("modfrete"), ModalidadeFreteToStr(nfe.Transp.modFrete));
        // Only the first volume group is kept, and within it only the first seal; further groups
        // are not added up. With no volumes these columns stay unset.
        if (nfe.Transp.Vol.Count() > 0) {
            const auto& v = nfe.Transp.Vol.Items(0);
            nf.set(QStringLiteral("qvol"), v.qVol);
            nf.set(QStringLiteral("esp"), v.esp);
            nf.set(QStringLiteral("nvol"), v.nVol);
            nf.set(QStringLiteral("pesob"), v.pesoB);
            if (v.Lacres.Count() > 0) {
                // The XML carries the seal as free text but the column receives a whole number:
                // "12.7" is stored as 12, and a seal that does not parse, such as "AB123", as 0.
                const auto lacre = Decimal::tryParse(v.Lacres.Items(0).nLacre.trimmed(), QLatin1Char('.'));
                nf.set(QStringLiteral("nlacres"), lacre.value_or(Decimal()).truncate(0));
            }
        }
        // The invoice's billing number is also text. "123" is stored as 123, while "12/A", an
        // empty value or a number too large for int gives 0.
        bool fatOk = false;
        const int nfat = nfe.Cobr.Fat.nFat.trimmed().toInt(&fatOk);
        nf.set(QStringLiteral("nfat"), fatOk ? nfat : 0);
        nf.set(QStringLiteral("vorig"), nfe.Cobr.Fat.vOrig);
        nf.set(QStringLiteral("vliq"), nfe.Cobr.Fat.vLiq);
        nf.set(QStringLiteral("frete_nota"), t.vFrete.isZero() ? QStringLiteral("NAO") : QStringLiteral("SIM"));
        // The comparison is exact and case-sensitive. With another origin, neither status nor
        // tipo_entrada is set on the record.
        if (imp.origem == QLatin1String("XML") || imp.origem == QLatin1String("SEFAZ")) {
            nf.set(QStringLiteral("status"), kEntrada);
            nf.set(QStringLiteral("tipo_entrada"), imp.origem);
        }
        nf.set(QStringLiteral("xml"), arquivo.xml);
        // Anything other than a fully verified file is recorded as "NAO"; the file that the user
        // agreed to import without configured authorities ends up here.
        nf.set(QStringLiteral("xml_verificado"),
               arquivo.situacao == XmlNfEntrada::Situacao::Verificada ? QStringLiteral("SIM") : QStringLiteral("NAO"));
        // Inserted before the items, which need this id. Totals that depend on the items must
        // therefore be corrected by an update later.
        const int id = insere(c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), nf, kColunasCabecalho);

        // Interstate rows of the presumed ST and of the 12% DIFAL.
        const bool interestadual = !empresa.uf.isEmpty() && empresa.uf != ufEmit;
        const auto empresaParaFornecedor = icmExterno(c, empresa.uf, ufEmit);
        const auto fornecedorParaEmpresa = icmExterno(c, ufEmit, empresa.uf);
        // Presumed ST needs an interstate purchase and both direction rows. For a company in RS
        // buying from SP, the RS to SP row must say "NAO" and the SP to RS row "SIM"; a missing
        // row or another value turns the presumption off for the whole invoice.
        const bool stPresumivel = interestadual && empresaParaFornecedor && fornecedorParaEmpresa
                                  && empresaParaFornecedor->texto(QStringLiteral("substtributario")).trimmed()
                                         == QLatin1String("NAO")
                                  && fornecedorParaEmpresa->texto(QStringLiteral("substtributario")).trimmed()
                                         == QLatin1String("SIM");
        // The internal rate from the supplier-to-company row, used both for presumed ST and for
        // the 12% DIFAL. It is read even when the purchase is not interstate, and is zero when
        // there is no such row.
        const Decimal aliquotaInterna =
            fornecedorParaEmpresa ? fornecedorParaEmpresa->decimal(QStringLiteral("aliquota_interna")) : Decimal();

        // Adds up the presumed ST of the items; ST declared by the supplier is not part of it.
        Decimal somaSt;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const auto& det = nfe.Det.Items(i);
            const auto& p = det.Prod;
            const auto& icms = det.Imposto.ICMS;
            const auto& ipi = det.Imposto.IPI;
            Registro it;
            it.set(QStringLiteral("id_nf_entrada"), id);
            it.set(QStringLiteral("codigo_prod_fornec"), p.cProd);
            it.set(QStringLiteral("descricao_original"), p.xProd);
            it.set(QStringLiteral("cean"), p.cEAN);
            it.set(QStringLiteral("ncm"), p.NCM);
            it.set(QStringLiteral("cest"), p.CEST);
            const QString cfop = shell::converte_cfop_entrada(p.CFOP, msgCfop);
            it.set(QStringLiteral("cfop"), cfop);
            it.set(QStringLiteral("ucom"), p.uCom);
            it.set(QStringLiteral("qcom"), p.qCom);
            it.set(QStringLiteral("vuncom"), p.vUnCom);
            it.set(QStringLiteral("vprod"), p.vProd);
            it.set(QStringLiteral("qtde_real"), p.qCom);
            // When the company does not check goods on arrival, the invoiced quantity counts as
            // already checked. Otherwise the field is left unset for the checking step.
            if (!empresa.confere())
                it.set(QStringLiteral("qtde_conferida"), p.qCom);
            it.set(QStringLiteral("ceantrib"), p.cEANTrib);
            it.set(QStringLiteral("utrib"), p.uTrib);
            it.set(QStringLiteral("qtrib"), p.qTrib);
            it.set(QStringLiteral("vuntrib"), p.vUnTrib);
            it.set(QStringLiteral("indtot"), IndicadorTotalToStr(p.IndTot));
            it.set(QStringLiteral("vfrete"), p.vFrete);
            it.set(QStringLiteral("vseg"), p.vSeg);
            it.set(QStringLiteral("voutro"), p.vOutro);
            it.set(QStringLiteral("vdesc"), p.vDesc);
            // Unit cost of the item: the commercial price when there is a commercial quantity,
            // else the taxable-unit price, else zero. Presumed ST may be added to it below, so it
            // is written to the record only after that block.
            Decimal valorReal = p.qCom > Decimal() ? p.vUnCom : (p.qTrib > Decimal() ? p.vUnTrib : Decimal());
            it.set(QStringLiteral("orig"), OrigemMercadoriaToCodigo(icms.orig));
            // An item carries either a CST or, for Simples Nacional emitters, a CSOSN. Both share
            // the cst column, and the CSOSN is used when the CST converts to an empty code.
            const QString cst = CSTIcmsToCodigo(icms.CST);
            it.set(QStringLiteral("cst"), cst.isEmpty() ? CSOSNIcmsToCodigo(icms.CSOSN) : cst);
            it.set(QStringLiteral("modbc"), DeterminacaoBaseIcmsToStr(icms.modBC));
            it.set(QStringLiteral("modbcst"), DeterminacaoBaseIcmsSTToStr(icms.modBCST));
            it.set(QStringLiteral("picms"), icms.pICMS);
            it.set(QStringLiteral("vbc"), icms.vBC);
            it.set(QStringLiteral("vicms"), icms.vICMS);
            it.set(QStringLiteral("pmvast"), icms.pMVAST);
            it.set(QStringLiteral("vbcst"), icms.vBCST);
            it.set(QStringLiteral("picmsst"), icms.pICMSST);
            it.set(QStringLiteral("vicmsst"), icms.vICMSST);
            it.set(QStringLiteral("vicmssret"), icms.vICMSSTRet);
            it.set(QStringLiteral("vbcstret"), icms.vBCSTRet);
            it.set(QStringLiteral("pcredsn"), icms.pCredSN);
            it.set(QStringLiteral("vcredicmss"), icms.vCredICMSSN);
            it.set(QStringLiteral("pst"), icms.pST);
            it.set(QStringLiteral("cenq"), ipi.cEnq);
            it.set(QStringLiteral("i_cst"), CSTIPIToStr(ipi.CST));
            it.set(QStringLiteral("i_pipi"), ipi.pIPI);
            it.set(QStringLiteral("i_vbc"), ipi.vBC);
            it.set(QStringLiteral("i_vipi"), ipi.vIPI);
            it.set(QStringLiteral("p_cst"), CSTPisToCodigo(det.Imposto.PIS.CST));
            it.set(QStringLiteral("p_vbc"), det.Imposto.PIS.vBC);
            it.set(QStringLiteral("p_ppis"), det.Imposto.PIS.pPIS);
            it.set(QStringLiteral("p_vpis"), det.Imposto.PIS.vPIS);
            it.set(QStringLiteral("c_cst"), CSTCofinsToCodigo(det.Imposto.COFINS.CST));
            it.set(QStringLiteral("c_vbc"), det.Imposto.COFINS.vBC);
            it.set(QStringLiteral("c_pcofins"), det.Imposto.COFINS.pCOFINS);
            it.set(QStringLiteral("c_vcofins"), det.Imposto.COFINS.vCOFINS);

            // The supplier's code links the item by itself when it was linked before.
            if (fornecedor > 0) {
                const auto vinculo = primeiro(carrega(
                    c,
                    QStringLiteral("select codigo, codigo_marca from fornec_itens_estoque"
                                   " where codigo_prod_fornec = :codigo and codigo_fornecedor = :fornecedor"),
                    Params{{QStringLiteral("codigo"), p.cProd}, {QStringLiteral("fornecedor"), fornecedor}}));
                // The link row's codigo is the product's code and goes into id_produto. Without a
                // link, both product and brand are left unset on the item.
                if (vinculo) {
                    it.set(QStringLiteral("id_produto"), vinculo->inteiro(QStringLiteral("codigo")));
                    it.set(QStringLiteral("id_marca"), vinculo->inteiro(QStringLiteral("codigo_marca")));
                }
            }

            // Looked up afresh for each item, so a second item with the same NCM finds the row
            // that an earlier item of this invoice inserted.
            const auto classificacao = primeiro(
                carrega(c, QStringLiteral("select * from classificacao_fiscal where classificacao = :ncm"),
                        Params{{QStringLiteral("ncm"), p.NCM}}));
            if (classificacao) {
                // A blank CEST in the XML must not erase one already registered, so the update
                // runs only when the invoice brings a value.
                if (!p.CEST.trimmed().isEmpty())
                    c.execSql(QStringLiteral("update classificacao_fiscal set cest = :cest where codigo = :codigo"),
                              Params{{QStringLiteral("cest"), p.CEST},
                                     {QStringLiteral("codigo"), classificacao->inteiro(QStringLiteral("codigo"))}});
            } else {
                // `classificacao` stays empty after this insert, so the item that introduces an
                // NCM gets no margin below and keeps the supplier's tax figures.
                c.execSql(QStringLiteral("insert into classificacao_fiscal (classificacao, cest) values (:ncm, :cest)"),
                          Params{{QStringLiteral("ncm"), p.NCM}, {QStringLiteral("cest"), parametro(p.CEST)}});
            }

            // The test runs on the converted CFOP and matches anywhere in it, so "1915" and "2915"
            // are both left out. An item on which the supplier already charged ST is skipped as
            // well, so the tax is not counted twice.
            if (stPresumivel && !cfop.contains(QLatin1String("915")) && !cfop.contains(QLatin1String("916"))
                && !cfop.contains(QLatin1String("949")) && icms.vICMSST.isZero()) {
                // The rate found for the goods' origin is passed to colunaMargem, which picks the
                // margin column to read. With no row, it receives an empty optional instead of a
                // zero rate.
                const auto origem = primeiro(carrega(
                    c,
                    QStringLiteral("select * from icmexterno_origem where origem = :origem and ufdestino = :ufdestino"
                                   " and uforigem = :uforigem"),
                    Params{{QStringLiteral("origem"), OrigemMercadoriaToCodigo(icms.orig)},
                           {QStringLiteral("ufdestino"), empresa.uf},
                           {QStringLiteral("uforigem"), ufEmit}}));
                std::optional<Decimal> margem;
                if (classificacao) {
                    const auto porUf = primeiro(carrega(
                        c,
                        QStringLiteral("select * from classificacao_fiscal_uf"
                                       " where classificacao_fiscal = :classificacao_fiscal and uf = :uf"),
                        Params{{QStringLiteral("classificacao_fiscal"), classificacao->inteiro(QStringLiteral("codigo"))},
                               {QStringLiteral("uf"), empresa.uf}}));
                    if (porUf)
                        margem = porUf->decimal(colunaMargem(
                            origem ? std::optional<Decimal>(origem->decimal(QStringLiteral("aliquota"))) : std::nullopt));
                }
                // Without a positive margin the item keeps the CST, CFOP and ST values taken from
                // the XML.
                if (margem && *margem > Decimal()) {
                    // Items from a Simples Nacional emitter can come without an ICMS base, so the
                    // product value stands in for it; for other emitters the declared base is
                    // used.
                    const Decimal base = nfe.Emit.CRT == TpcnCRT::crtSimplesNacional ? p.vProd : icms.vBC;
                    const auto st = stPresumido(base, ipi.vIPI, *margem, aliquotaInterna, icms.vICMS);
                    // These calls overwrite values set earlier for the same item, so this block
                    // must stay after the plain copy from the XML. The item's own ICMS base, rate
                    // and value remain as the supplier declared them.
                    it.set(QStringLiteral("cst"), QStringLiteral("10"));
                    it.set(QStringLiteral("cfop"), QStringLiteral("2403"));
                    it.set(QStringLiteral("pmvast"), *margem);
                    it.set(QStringLiteral("vbcst"), st.vbcst);
                    it.set(QStringLiteral("picmsst"), aliquotaInterna);
                    it.set(QStringLiteral("vicmsst"), st.vicmsst);
                    // vicmsst covers the whole line while valorReal is per unit, hence the
                    // division: 30.00 of ST over 10 units raises the unit cost by 3.00. The
                    // quantity test also prevents a division by zero.
                    if (empresa.completa() && p.qCom > Decimal())
                        valorReal += st.vicmsst / p.qCom;
                    somaSt += st.vicmsst;
                }
            }
            it.set(QStringLiteral("valor_real"), valorReal);

            Decimal valorDifal;
            // Looks at the ST declared in the XML, not at a presumed value written to `it` above.
            // Items that do not qualify, or a `difal` option other than the two handled here,
            // store zero.
            if (imp.difal != QLatin1String("Nenhum") && icms.vICMSST.isZero()) {
                // This option takes the internal rate from the RS to RS row, whatever the
                // company's or supplier's state. If that row is missing, the whole import is
                // refused, and the header and items already inserted are discarded with the
                // transaction.
                if (imp.difal == QLatin1String("4%")) {
                    const auto rsParaRs = icmExterno(c, QStringLiteral("RS"), QStringLiteral("RS"));
                    if (!rsParaRs) {
                        alerta(QStringLiteral("Não foi encontrada uma aliquota no ICMS externo do RS para o RS"));
                        throw Recusa();
                    }
                    valorDifal = difal(icms.vBC, icms.pICMS, 4, rsParaRs->decimal(QStringLiteral("aliquota_interna")));
                }
                else if (imp.difal == QLatin1String("12%"))
                    valorDifal = difal(icms.vBC, icms.pICMS, 12, aliquotaInterna);
            }
            it.set(QStringLiteral("difal"), valorDifal);
            (void)insere(c, QStringLiteral("nf_entrada_itens"), QStringLiteral("id_nf_entrada_itens"), it, kColunasItem);
        }

        // The header already exists, so the presumed total has to be written by an update. When no
        // item produced presumed ST, the supplier's vST is left in place.
        if (somaSt > Decimal())
            c.execSql(QStringLiteral("update nf_entrada set vst = :vst where id_nf_entrada = :id"),
                      Params{{QStringLiteral("vst"), QVariant::fromValue(somaSt)}, {QStringLiteral("id"), id}});

        // One row per instalment, with the date alone. An invoice without instalments writes none.
        for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
            const auto& dup = nfe.Cobr.Dup.Items(i);
            c.execSql(QStringLiteral("insert into nf_entrada_faturas (id_nf_entrada, ndup, dvenc, vdup)"
                                     " values (:id, :ndup, :dvenc, :vdup)"),
                      Params{{QStringLiteral("id"), id},
                             {QStringLiteral("ndup"), dup.nDup},
                             {QStringLiteral("dvenc"), dup.dVenc.date()},
                             {QStringLiteral("vdup"), QVariant::fromValue(dup.vDup)}});
        }
        // Must remain the last database step: success is returned only once the commit has gone
        // through, and a commit that throws ends in a handler like any other failure.
        tx.commit();
        return {true, id, arquivo.xml};
    } catch (const Recusa&) {
        return {};
    } catch (const EZUDaException& e) {
        // The component's exceptions carry their text in message(), so they are handled before the
        // generic case. The default result has ok false, id 0 and no XML.
        alerta(e.message());
        return {};
    } catch (const std::exception& e) {
        // what() is a narrow string and is decoded as UTF-8, so the accented messages thrown above
        // display correctly.
        alerta(QString::fromUtf8(e.what()));
        return {};
    }
}

} // namespace kiv::purchasing

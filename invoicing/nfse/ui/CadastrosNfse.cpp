/*
 * Declares five NFS-e code registers as data and supplies the window that edits them. The constant
 * tables list the edit fields and grid columns, and each descriptor ties one pair of them to a
 * table, a title and a dataset. A caller passes a class name to the factory, which finds the
 * descriptor by exact text match and hands it to the generic register window. The only behaviour
 * added to that window is a duplicate-code check before saving, applied to two of the tables. The
 * tables are static, so references and spans handed out stay valid for the whole run.
 */
#include "invoicing/nfse/ui/CadastrosNfse.h"

#include "invoicing/nfse/NotasServico.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DialogService.h"
#include "shell/Tdmgeral.h"

#include <stdexcept>

namespace kiv::invoicing::nfse::ui {

using shell::Tdmgeral;
using shell::ui::CampoAuxiliar;
using shell::ui::ColunaAuxiliar;
using shell::ui::DescritorAuxiliar;
using shell::ui::Editor;

namespace {

// Values are positional: the two empty strings hold the sixth and seventh places, so the number
// format stays the eighth. Dropping one would shift the format into another member.
constexpr CampoAuxiliar kCodigos[] = {
    {"id_codigo_trib_mun", "Código", Editor::Desabilitado, 6},
    {"codigo", "Cód. Trib. Municipal", Editor::Texto, 9, true},
    {"descricao", "Descrição do Serviço", Editor::Texto, 80, true},
    {"aliq_issqn", "Alíquota(%)", Editor::Numero, 6, true, "", "", "0.00"},
    {"imp_municipal", "Imposto Mun.", Editor::Numero, 6, true, "", "", "0.00"},
    {"imp_estadual", "Imposto Est.", Editor::Numero, 6, true, "", "", "0.00"},
    {"imp_federal", "Imposto Fed.", Editor::Numero, 6, true, "", "", "0.00"},
    {"dia_vcto", "Dia de vencimento (00)", Editor::Texto, 2, true},
    {"delay_vcto", "Delay (meses)", Editor::Numero, 3, true, "", "", "0"},
    {"codigo_nacional", "Cód. Trib. Nacional", Editor::Texto, 20, true},
};
constexpr ColunaAuxiliar kCodigosGrade[] = {
    {"codigo", "Código", 90}, {"descricao", "Descrição", 360}, {"aliq_issqn", "Alíq.Issqn", 80}};

// The sixth place is left empty here because the edit mask for the code belongs in the seventh.
constexpr CampoAuxiliar kItens[] = {
    {"id_lista_item_servico", "Id", Editor::Desabilitado, 6},
    {"codigo", "Código", Editor::Texto, 5, false, "", "!90.90;1;_"},
    {"descricao", "Descrição", Editor::Texto, 40, true},
};
constexpr ColunaAuxiliar kItensGrade[] = {{"codigo", "Código", 90}, {"descricao", "Descrição", 360}};

constexpr CampoAuxiliar kMensagens[] = {
    {"id_msg_nfse", "Código", Editor::Desabilitado, 6},
    {"nome", "Nome", Editor::Texto, 40},
    {"mensagem", "Mensagem", Editor::Memo, 500},
};
constexpr ColunaAuxiliar kMensagensGrade[] = {{"id_msg_nfse", "Código", 70}, {"nome", "Nome", 260}, {"mensagem", "Mensagem", 360}};

constexpr CampoAuxiliar kNbs[] = {
    {"id_nbs", "Id", Editor::Desabilitado, 6},
    {"codigo", "Código", Editor::Texto, 12},
    {"descricao", "Descrição", Editor::Texto, 150},
};
constexpr ColunaAuxiliar kNbsGrade[] = {{"codigo", "Código", 110}, {"descricao", "Descrição", 420}};

// Choices are separated by a bar and sit in the sixth place of a choice field. The ISSQN
// withholding field needs three choices, so it spells out its own list.
constexpr const char* kSimNao = "NAO|SIM";
constexpr CampoAuxiliar kPerfis[] = {
    {"id_trib_nfse", "Código", Editor::Desabilitado, 6},
    {"nome", "Nome", Editor::Texto, 40},
    {"irpj", "IRPJ", Editor::Numero, 6, false, "", "", "0.00"},
    {"csll", "CSLL", Editor::Numero, 6, false, "", "", "0.00"},
    {"pis", "PIS", Editor::Numero, 6, false, "", "", "0.00"},
    {"cofins", "Cofins", Editor::Numero, 6, false, "", "", "0.00"},
    {"issqn", "ISSQN", Editor::Numero, 6, false, "", "", "0.00"},
    {"inss", "INSS", Editor::Numero, 6, false, "", "", "0.00"},
    {"irpj_retem", "IRPJ Retém", Editor::Escolha, 4, false, kSimNao},
    {"csll_retem", "CSLL Retém", Editor::Escolha, 4, false, kSimNao},
    {"pis_retem", "PIS Retém", Editor::Escolha, 4, false, kSimNao},
    {"cofins_retem", "Cofins Retém", Editor::Escolha, 4, false, kSimNao},
    {"issqn_retem", "ISSQN Retém", Editor::Escolha, 14, false, "NAO|TOMADOR|INTERMEDIARIO"},
    {"inss_retem", "INSS Retém", Editor::Escolha, 4, false, kSimNao},
};
constexpr ColunaAuxiliar kPerfisGrade[] = {{"id_trib_nfse", "Código", 70}, {"nome", "Nome", 300}};

// An entry either points at a dataset member of Tdmgeral or leaves the query null and names one in
// "propria". Designated initialisers must follow the order in which the struct declares its
// members, so a new line cannot be put just anywhere.
const DescritorAuxiliar kDescritores[] = {
    {.classe = "TfrmCad_Codigo_Trib_Mun",
     .titulo = "Cadastro de Código de Tributação no Município",
     .codigo = "A3300",
     .tabela = "codigo_trib_mun",
     .query = nullptr,
     .ordem = "codigo",
     .foco = "codigo",
     .padroes = "aliq_issqn=0",
     .gravaNoEnter = "delay_vcto",
     .campos = kCodigos,
     .colunas = kCodigosGrade,
     .propria = "qryCodigo_Trib_Mun"},
    {.classe = "TfrmCad_Item_Lista_Servico",
     .titulo = "Cadastro Subitem da Lista de Serviços",
     .codigo = "A3400",
     .tabela = "item_lista_servico",
     .query = nullptr,
     .ordem = "codigo",
     .foco = "codigo",
     .gravaNoEnter = "descricao",
     .campos = kItens,
     .colunas = kItensGrade,
     .propria = "qryItem_Lista_Servico"},
    {.classe = "TfrmCad_Msg_Nfse",
     .titulo = "Mensagem NFSe",
     .codigo = "A3700",
     .tabela = "msg_nfse",
     .query = &Tdmgeral::qryMsg_Nfse,
     .colunaPesquisa = "nome",
     .campos = kMensagens,
     .colunas = kMensagensGrade},
    {.classe = "TfrmCad_NBS",
     .titulo = "Cadastro de NBS",
     .codigo = "A4100",
     .tabela = "nbs",
     .query = nullptr,
     .campos = kNbs,
     .colunas = kNbsGrade,
     .propria = "qryNbs"},
    {.classe = "TfrmTrib_Nfse",
     .titulo = "Tributação NFSe",
     .codigo = "A4200",
     .tabela = "trib_nfse",
     .query = &Tdmgeral::qryTrib_Nfse,
     .ordem = "nome",
     .colunaPesquisa = "nome",
     .gravaNoEnter = "inss_retem",
     .campos = kPerfis,
     .colunas = kPerfisGrade},
};

// Repeats the "classe" values of kDescritores. A register added to one list has to be added to the
// other, or it could be opened but not listed, or listed but refused by descritorNfse.
constexpr const char* kClasses[] = {"TfrmCad_Codigo_Trib_Mun", "TfrmCad_Item_Lista_Servico", "TfrmCad_Msg_Nfse", "TfrmCad_NBS",
                                    "TfrmTrib_Nfse"};

} // namespace

// Scans the descriptors in order and returns a reference to the static entry itself, not to a
// copy. The comparison is case-sensitive.
const DescritorAuxiliar& descritorNfse(const QString& classe)
{
    for (const DescritorAuxiliar& d : kDescritores)
        if (classe == QLatin1String(d.classe))
            return d;
    // An empty or misspelt name ends here too, so callers never get a null or default descriptor.
    throw std::invalid_argument("cadastro de NFS-e desconhecido: " + classe.toStdString());
}

TfrmCad_Nfse::TfrmCad_Nfse(const DescritorAuxiliar& descritor, shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritor, std::move(context), parent)
{
}

// Checks the code first and leaves the actual saving to the base class. Registers on other tables,
// or a dataset that is not in edit or insert state, go straight to the base.
void TfrmCad_Nfse::btnSalvarClick()
{
    const QString tabela = QString::fromLatin1(descritor().tabela);
    if (query().isEditing() && (tabela == QLatin1String("codigo_trib_mun") || tabela == QLatin1String("item_lista_servico"))) {
        // A row being inserted has no id yet and passes a null one. An edited row passes its own
        // id, read from the first field, so the dataset must keep the key as its first column.
        const QVariant id = query().state() == platform::db::DatasetState::Insert ? QVariant() : query().field(0).value();
        if (codigoJaCadastrado(context().dmgeral.UniConnection1,
                               tabela == QLatin1String("codigo_trib_mun") ? RegistroCodigo::CodigoTribMun : RegistroCodigo::ItemListaServico,
                               query().fieldByName(QStringLiteral("codigo")).asString(), id)) {
            // Returning before the base call leaves the dataset in its editing state, so the user
            // can correct the code and save again.
            dialogs().showMessage(QStringLiteral("Código já cadastrado"));
            return;
        }
    }
    TfrmCad_Auxiliar::btnSalvarClick();
}

// The descriptor lookup throws before any window is built. The returned pointer owns the window
// even when a parent is given, so it must be destroyed or released before that parent.
std::unique_ptr<TfrmCad_Nfse> criaCadastroNfse(const QString& classe, shell::ui::CadastroContext context, QWidget* parent)
{
    return std::make_unique<TfrmCad_Nfse>(descritorNfse(classe), std::move(context), parent);
}

std::span<const char* const> classesCadastrosNfse()
{
    return kClasses;
}

} // namespace kiv::invoicing::nfse::ui

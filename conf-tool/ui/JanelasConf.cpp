/*
 * Maps class names to factories and builds a window the first time it is asked for, then returns
 * the same one on later requests. The constructor registers the factories and places a lookup
 * function in the shared context, through which windows reach one another without knowing this
 * registry. Windows made with an owner are left to Qt's parent ownership; those made earlier are
 * tracked and deleted by the destructor. The context must outlive the registry, and the owner
 * should be set before the first window is requested.
 */
#include "conf-tool/ui/JanelasConf.h"

#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/TfrmAdmin.h"
#include "conf-tool/ui/TfrmAjustes_Tributarios.h"
#include "conf-tool/ui/TfrmAltera_Permissao.h"
#include "conf-tool/ui/TfrmArquivo_Ini.h"
#include "conf-tool/ui/TfrmAtualiza.h"
#include "conf-tool/ui/TfrmCad_Usuarios.h"
#include "conf-tool/ui/TfrmCad_programa.h"
#include "conf-tool/ui/TfrmConf_Empresa.h"
#include "conf-tool/ui/TfrmCons_CEP.h"
#include "conf-tool/ui/TfrmCons_Clientes.h"
#include "conf-tool/ui/TfrmCons_Municipio_IBGE.h"
#include "conf-tool/ui/TfrmCons_Produtos.h"
#include "conf-tool/ui/TfrmCons_Tipo_Titulo.h"
#include "conf-tool/ui/TfrmConsulta_usuario.h"
#include "conf-tool/ui/TfrmImportar.h"
#include "conf-tool/ui/TfrmImportar_Kiv.h"
#include "conf-tool/ui/TfrmLimpa_Tabela.h"
#include "conf-tool/ui/TfrmRel_Personalizados.h"
#include "conf-tool/ui/TfrmRaizes_Icp.h"
#include "conf-tool/ui/TfrmSobre.h"
#include "conf-tool/ui/TfrmSql.h"
#include "conf-tool/ui/TfrmTabelas_Padrao.h"
#include "conf-tool/ui/TfrmTabelas_Padrao_filtro.h"

namespace kiv::conf_tool::ui {

JanelasConf::JanelasConf(ContextoConf& contexto) : m_ctx(contexto), m_recusas(contexto.dialogs)
{
    // The factories run long after this constructor returns; capturing this reference binds them
    // to the context object itself, not to a local copy.
    ContextoConf& c = m_ctx;
    // Registering a name twice would replace the earlier factory, since QHash::insert overwrites.
    const auto registra = [this](const char* classe, std::function<QDialog*(QWidget*)> fabrica) {
        m_fabricas.insert(QString::fromLatin1(classe), std::move(fabrica));
    };
    registra("TfrmConf_Empresa", [&c](QWidget* d) { return new TfrmConf_Empresa(c, d); });
    registra("TfrmArquivo_Ini", [&c](QWidget* d) { return new TfrmArquivo_Ini(c, d); });
    registra("TfrmAjustes_Tributarios", [](QWidget* d) { return new TfrmAjustes_Tributarios(d); });
    registra("TfrmCad_Usuarios", [&c](QWidget* d) { return new TfrmCad_Usuarios(c, d); });
    registra("TfrmCad_programa", [&c](QWidget* d) { return new TfrmCad_programa(c, d); });
    registra("TfrmAltera_Permissao", [&c](QWidget* d) { return new TfrmAltera_Permissao(c, d); });
    registra("TfrmConsulta_usuario", [&c](QWidget* d) { return new TfrmConsulta_usuario(c, d); });
    registra("TfrmRel_Personalizados", [&c](QWidget* d) { return new TfrmRel_Personalizados(c, d); });
    registra("TfrmAdmin", [&c](QWidget* d) { return new TfrmAdmin(c, d); });
    registra("TfrmLimpa_Tabela", [&c](QWidget* d) { return new TfrmLimpa_Tabela(c, d); });
    registra("TfrmImportar_Kiv", [&c](QWidget* d) { return new TfrmImportar_Kiv(c, d); });
    registra("TfrmImportar", [&c](QWidget* d) { return new TfrmImportar(c, d); });
    registra("TfrmTabelas_Padrao_filtro", [](QWidget* d) { return new TfrmTabelas_Padrao_filtro(d); });
    // This factory calls back into janela(), so the filter is built and stored first if needed,
    // and the table window works on the same filter instance that other callers get.
    registra("TfrmTabelas_Padrao", [this, &c](QWidget* d) {
        auto* filtro = dynamic_cast<TfrmTabelas_Padrao_filtro*>(janela(QStringLiteral("TfrmTabelas_Padrao_filtro")));
        return new TfrmTabelas_Padrao(c, *filtro, d);
    });
    registra("TfrmSql", [&c](QWidget* d) { return new TfrmSql(c, d); });
    registra("TfrmAtualiza", [&c](QWidget* d) { return new TfrmAtualiza(c, d); });
    registra("TfrmSobre", [&c](QWidget* d) { return new TfrmSobre(c, d); });
    registra("TfrmRaizes_Icp", [&c](QWidget* d) { return new TfrmRaizes_Icp(c, d); });
    registra("TfrmCons_CEP", [&c](QWidget* d) { return new TfrmCons_CEP(c, d); });
    registra("TfrmCons_Municipio_IBGE", [&c](QWidget* d) { return new TfrmCons_Municipio_IBGE(c, d); });
    registra("TfrmCons_Clientes", [&c](QWidget* d) { return new TfrmCons_Clientes(c, d); });
    registra("TfrmCons_Tipo_Titulo", [&c](QWidget* d) { return new TfrmCons_Tipo_Titulo(c, d); });
    registra("TfrmCons_Produtos", [&c](QWidget* d) { return new TfrmCons_Produtos(c, d); });
    m_ctx.janela = [this](const QString& classe) { return janela(classe); };
}

JanelasConf::~JanelasConf()
{
    // The stored function captures this registry, so it is emptied before the registry goes away.
    m_ctx.janela = {};
    // Windows made before there was an owner are this registry's to free.
    for (const QPointer<QDialog>& j : std::as_const(m_semDono))
        delete j.data();
}

QDialog* JanelasConf::janela(const QString& classe)
{
    // The stored QPointer turns null if the window was destroyed elsewhere; the lookup then falls
    // through and builds a new one.
    if (QDialog* j = m_janelas.value(classe))
        return j;
    const auto fabrica = m_fabricas.constFind(classe);
    if (fabrica == m_fabricas.constEnd())
        return nullptr;
    QDialog* j = (*fabrica)(m_dono);
    m_janelas.insert(classe, j);
    // Recorded at creation, because a later setDono() does not give existing windows a parent.
    // Deleting through a QPointer does nothing for a window already gone.
    if (!m_dono)
        m_semDono << j;
    return j;
}

} // namespace kiv::conf_tool::ui

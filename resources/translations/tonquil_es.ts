<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>tonquil::BottomBar</name>
    <message>
        <source>Maximize / Normal</source>
        <translation>Maximizar / Normal</translation>
    </message>
    <message>
        <source>Switches the window between filling the screen and its own size</source>
        <translation>Cambia la ventana entre llenar la pantalla y su propio tamaño</translation>
    </message>
    <message>
        <source>Page-turn sound</source>
        <translation>Sonido de paso de página</translation>
    </message>
    <message>
        <source>Switches the sound of a turning page on and off</source>
        <translation>Activa o desactiva el sonido al pasar la página</translation>
    </message>
    <message>
        <source>Contents (F9)</source>
        <translation>Índice (F9)</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>Shows or hides the book&apos;s outline</source>
        <translation>Muestra u oculta el índice del libro</translation>
    </message>
</context>
<context>
    <name>tonquil::HeaderBar</name>
    <message>
        <source>Book language</source>
        <translation>Idioma del libro</translation>
    </message>
    <message>
        <source>Chooses the book&apos;s language; the interface follows it</source>
        <translation>Elige el idioma del libro; la interfaz lo sigue</translation>
    </message>
    <message>
        <source>Document mode</source>
        <translation>Modo documento</translation>
    </message>
    <message>
        <source>Switches between the flip book and the scrolling document</source>
        <translation>Cambia entre el libro que se hojea y el documento continuo</translation>
    </message>
    <message>
        <source>Save video</source>
        <translation>Guardar vídeo</translation>
    </message>
    <message>
        <source>Starts the video-saving program, or offers its installer</source>
        <translation>Abre el programa para guardar vídeo, u ofrece su instalador</translation>
    </message>
    <message>
        <source>DJ program</source>
        <translation>Programa de DJ</translation>
    </message>
    <message>
        <source>Starts the DJ mixing program, or offers its installer</source>
        <translation>Abre el programa de mezcla para DJ, u ofrece su instalador</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Opens the settings window</source>
        <translation>Abre la ventana de configuración</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Opens the help window</source>
        <translation>Abre la ventana de ayuda</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Hides the window in the task bar</source>
        <translation>Oculta la ventana en la barra de tareas</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Saves the settings and ends the reader</source>
        <translation>Guarda la configuración y cierra el lector</translation>
    </message>
</context>
<context>
    <name>tonquil::HelpWindow</name>
    <message>
        <source>Quick start</source>
        <translation>Inicio rápido</translation>
    </message>
    <message>
        <source>Opens the quick start guide</source>
        <translation>Abre la guía de inicio rápido</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Opens the reader&apos;s manual</source>
        <translation>Abre el manual del lector</translation>
    </message>
    <message>
        <source>Video channel</source>
        <translation>Canal de vídeo</translation>
    </message>
    <message>
        <source>Opens the course&apos;s video channel in the browser</source>
        <translation>Abre el canal de vídeo del curso en el navegador</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Closes the help window</source>
        <translation>Cierra la ventana de ayuda</translation>
    </message>
</context>
<context>
    <name>tonquil::InstallerWindow</name>
    <message>
        <source>The installer was downloaded but could not be started: %1</source>
        <translation>El instalador se descargó, pero no se pudo iniciar: %1</translation>
    </message>
    <message>
        <source>Error downloading URL: %1</source>
        <translation>Error al descargar la dirección: %1</translation>
    </message>
    <message>
        <source>The downloaded installer does not match its expected SHA-256 digest. It was deleted and not started.
%1</source>
        <translation>El instalador descargado no coincide con su resumen SHA-256 esperado. Se ha borrado y no se ha iniciado.
%1</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Downloads the installer and starts it</source>
        <translation>Descarga el instalador y lo inicia</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Closes this window</source>
        <translation>Cierra esta ventana</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>The download could not be checked as complete, so nothing was started and nothing was kept.
%1</source>
        <translation>No se pudo comprobar que la descarga estuviera completa, así que no se inició nada ni se guardó nada.
%1</translation>
    </message>
</context>
<context>
    <name>tonquil::MainWindow</name>
    <message>
        <source>The book in %1 cannot be opened, so the book stays as it was.

%2</source>
        <translation>El libro en %1 no se puede abrir, así que el libro sigue como estaba.

%2</translation>
    </message>
    <message>
        <source>This link does not lead to a web page or a file of the course, so it was not opened:
%1</source>
        <translation>Este enlace no lleva a una página web ni a un archivo del curso, así que no se ha abierto:
%1</translation>
    </message>
</context>
<context>
    <name>Reader</name>
    <message>
        <source>only %1 of %2 bytes reached the disk</source>
        <translation>solo %1 de %2 bytes llegaron al disco</translation>
    </message>
    <message>
        <source>the file could not be written whole</source>
        <translation>el archivo no se pudo escribir completo</translation>
    </message>
    <message>
        <source>%1 cannot be created</source>
        <translation>no se puede crear %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>%1 belongs to another user</source>
        <translation>%1 pertenece a otro usuario</translation>
    </message>
    <message>
        <source>%1 is open to other users</source>
        <translation>otros usuarios pueden entrar en %1</translation>
    </message>
    <message>
        <source>Error in program. Re-install it...</source>
        <translation>Error en el programa. Vuelva a instalarlo...</translation>
    </message>
    <message>
        <source>

The book database %1 cannot be read: %2.</source>
        <translation>

No se puede leer la base de datos del libro %1: %2.</translation>
    </message>
    <message>
        <source>

The book database %1 was not found.</source>
        <translation>

No se encontró la base de datos del libro %1.</translation>
    </message>
    <message>
        <source>the table %1 has no column %2</source>
        <translation>la tabla %1 no tiene la columna %2</translation>
    </message>
    <message>
        <source>the book database holds no book</source>
        <translation>la base de datos no contiene ningún libro</translation>
    </message>
    <message>
        <source>the document was not found</source>
        <translation>no se encontró el documento</translation>
    </message>
    <message>
        <source>the data is not a PDF document</source>
        <translation>los datos no son un documento PDF</translation>
    </message>
    <message>
        <source>the document is protected by a password</source>
        <translation>el documento está protegido con contraseña</translation>
    </message>
    <message>
        <source>the document&apos;s protection is not supported</source>
        <translation>la protección del documento no es compatible</translation>
    </message>
    <message>
        <source>the PDF document could not be read</source>
        <translation>no se pudo leer el documento PDF</translation>
    </message>
    <message>
        <source>the document could not be read</source>
        <translation>no se pudo leer el documento</translation>
    </message>
    <message>
        <source>the document cannot be read out of order</source>
        <translation>el documento no se puede leer fuera de orden</translation>
    </message>
    <message>
        <source>the document is empty</source>
        <translation>el documento está vacío</translation>
    </message>
    <message>
        <source>the document has no pages</source>
        <translation>el documento no tiene páginas</translation>
    </message>
    <message>
        <source>First Page</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Goes to the first page of the book</source>
        <translation>Va a la primera página del libro</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Goes back one page, or two in the flip book</source>
        <translation>Retrocede una página, o dos en el libro</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Goes on one page, or two in the flip book</source>
        <translation>Avanza una página, o dos en el libro</translation>
    </message>
    <message>
        <source>Last Page</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Goes to the last page of the book</source>
        <translation>Va a la última página del libro</translation>
    </message>
    <message>
        <source>One Page</source>
        <translation>Una página</translation>
    </message>
    <message>
        <source>Shows the book as a scrolling document</source>
        <translation>Muestra el libro como un documento continuo</translation>
    </message>
    <message>
        <source>Fit to Width</source>
        <translation>Ajustar al ancho</translation>
    </message>
    <message>
        <source>Shows the book as a scrolling document, the page width filling the view</source>
        <translation>Muestra el libro como un documento continuo, con el ancho de la página llenando la vista</translation>
    </message>
    <message>
        <source>Flip Book</source>
        <translation>Modo libro</translation>
    </message>
    <message>
        <source>Shows the book as a flip book of two facing pages</source>
        <translation>Muestra el libro con dos páginas enfrentadas</translation>
    </message>
    <message>
        <source>Find Keyword</source>
        <translation>Buscar palabra</translation>
    </message>
    <message>
        <source>Searches the book for a word</source>
        <translation>Busca una palabra en el libro</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Makes the pages smaller</source>
        <translation>Hace las páginas más pequeñas</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Makes the pages larger</source>
        <translation>Hace las páginas más grandes</translation>
    </message>
    <message>
        <source>Download %1 kb from %2</source>
        <extracomment>The installer&apos;s progress: &quot;Download 1,234 kb from 5,678 kb&quot;, numbers as in the reader&apos;s locale.</extracomment>
        <translation>Descargados %1 kb de %2</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Versión </translation>
    </message>
    <message>
        <source>       Date: </source>
        <translation>       Fecha: </translation>
    </message>
    <message>
        <source>Do you want to download ? </source>
        <translation>¿Desea descargarla? </translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>Type a page number and press Enter to go there</source>
        <translation>Escriba un número de página y pulse Intro para ir a ella</translation>
    </message>
    <message>
        <source>the book database was changed while the book was open</source>
        <translation>la base de datos del libro cambió mientras el libro estaba abierto</translation>
    </message>
    <message>
        <source>The book is in use by another program. Close that program and try again.

The book database: %1</source>
        <translation>Otro programa está usando el libro. Cierre ese programa e inténtelo de nuevo.

La base de datos del libro: %1</translation>
    </message>
</context>
<context>
    <name>tonquil::SettingsWindow</name>
    <message>
        <source>Config</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Select book</source>
        <translation>Elegir libro</translation>
    </message>
    <message>
        <source>Book language</source>
        <translation>Idioma del libro</translation>
    </message>
    <message>
        <source>Chooses the book&apos;s language; the interface follows it</source>
        <translation>Elige el idioma del libro; la interfaz lo sigue</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Keeps the language and the sound for the next start</source>
        <translation>Guarda el idioma y el sonido para el próximo inicio</translation>
    </message>
    <message>
        <source>Your settings could not be saved to %1: %2</source>
        <translation>No se pudo guardar la configuración en %1: %2</translation>
    </message>
</context>
<context>
    <name>tonquil::BookSession</name>
    <message>
        <source>The book (row %1) cannot be shown: %2.</source>
        <translation>El libro (fila %1) no se puede mostrar: %2.</translation>
    </message>
</context>
<context>
    <name>tonquil::FindBar</name>
    <message>
        <source>Find in the book</source>
        <translation>Buscar en el libro</translation>
    </message>
    <message>
        <source>Previous hit</source>
        <translation>Resultado anterior</translation>
    </message>
    <message>
        <source>Next hit</source>
        <translation>Resultado siguiente</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>1 hit</source>
        <translation>1 resultado</translation>
    </message>
    <message>
        <source>%1 hits</source>
        <translation>%1 resultados</translation>
    </message>
    <message>
        <source>Searching… %1</source>
        <translation>Buscando… %1</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Match accents</source>
        <translation>Distinguir acentos</translation>
    </message>
</context>
<context>
    <name>tonquil::HitStrip</name>
    <message>
        <source>Where the hits are</source>
        <translation>Dónde están los resultados</translation>
    </message>
    <message>
        <source>Where the hits are: a click goes there</source>
        <translation>Dónde están los resultados: un clic lleva allí</translation>
    </message>
</context>
<context>
    <name>tonquil::FlipBookView</name>
    <message>
        <source>Previous Page</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Turns back to the previous two pages</source>
        <translation>Vuelve a las dos páginas anteriores</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Turns to the next two pages</source>
        <translation>Pasa a las dos páginas siguientes</translation>
    </message>
    <message>
        <source> Previus Page </source>
        <translation> Página anterior </translation>
    </message>
    <message>
        <source> Next Page </source>
        <translation> Página siguiente </translation>
    </message>
</context>
<context>
    <name>tonquil::OutlinePanel</name>
    <message>
        <source>Contents</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Close the contents</source>
        <translation>Cerrar el índice</translation>
    </message>
</context>
<context>
    <name>tonquil::UpdateCheck</name>
    <message>
        <source>New Update Available</source>
        <translation>Nueva actualización disponible</translation>
    </message>
</context>
<context>
    <name>tonquil::PageLinks</name>
    <message>
        <source>Page %1</source>
        <translation>Página %1</translation>
    </message>
</context>
</TS>

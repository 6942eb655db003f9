@echo off
rem A console for stampa-cli (the Start-menu entry "Stampa Command Prompt"):
rem the program's folder on PATH, in Documents\Stampa, where stampa.exe keeps
rem Stampa.ini and the records, so both work on the same printers and lists.
set "PATH=%~dp0;%PATH%"
if not exist "%USERPROFILE%\Documents\Stampa" mkdir "%USERPROFILE%\Documents\Stampa"
cd /d "%USERPROFILE%\Documents\Stampa"
stampa-cli --help
